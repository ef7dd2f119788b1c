"""The generator's data for each building of the map, keyed by its tile type. The set of buildings
comes from the tile configurations (Configs/Tiles); every configuration needs an entry here, and
every upgrade of it a prop in its `props` function.

Adding a building: a TileType row, its configuration file, an entry here (with its body in
scene_world.py and its upgrade levels in upgrade_levels.py) and its badge colour and upgrade icons in scripts/art/make_sprites.py."""
from dataclasses import dataclass
from typing import Callable

import scene_world as world
import upgrade_levels as levels


@dataclass(frozen=True)
class Building:
    position: list  # on the map, the building's origin
    plot: str  # colour of the ground under it
    body: Callable  # () -> parts of its one merged mesh
    # (upgrade id, level) -> (position, parts, parent: None, "wheel" or "cabin"[, replaces the level
    # before]), or None; level 0 may have a look of its own, shown until level 1 is bought
    props: Callable
    forecourt: bool = True  # a paved patch at its front
    wheel: bool = False  # a turning wheel with cabins above the body


# In scene order; the first two are in the starting view.
BUILDINGS = {
    "Hotel": Building([-8, 0, 2], "#E3D5B8", world.hotel, levels.hotel),
    "District1": Building([8, 0, 2], "#D6CFC0", world.district1, levels.district1),
    "FerrisWheel": Building([-22, 0, 10], "#E3D5B8", world.ferris_base, levels.ferris_wheel, forecourt=False,
                            wheel=True),
    "District2": Building([22, 0, 10], "#93C462", world.district2, levels.district2),
    "MilitaryBase": Building([-10, 0, 20], "#BFA878", world.military_base, levels.military_base),
    "District3": Building([10, 0, 20], "#DCCFB2", world.district3, levels.district3),
    "District4": Building([-22, 0, 30], "#E0D3B5", world.district4, levels.district4),
    "Reactor": Building([14, 0, 34], "#BDBAB0", world.reactor, levels.reactor),
}
