"""The generator's data for each building of the map, keyed by its tile type. The set of buildings
comes from the tile configurations (Configs/Tiles); every configuration needs an entry here, and
every upgrade of it a prop in its `props` function.

Adding a building: a TileType row, its configuration file, an entry here (with its body and props
in scene_world.py) and its badge colour and upgrade icons in scripts/art/make_sprites.py."""
from dataclasses import dataclass
from typing import Callable

import scene_world as world


@dataclass(frozen=True)
class Building:
    position: list  # on the map, the building's origin
    plot: str  # colour of the ground under it
    body: Callable  # () -> parts of its one merged mesh
    props: Callable  # (upgrade id, level) -> (position, parts, parent: None, "wheel" or "cabin"), or None
    forecourt: bool = True  # a paved patch at its front
    wheel: bool = False  # a turning wheel with cabins above the body


# In scene order; the first two are in the starting view.
BUILDINGS = {
    "Hotel": Building([-8, 0, 2], "#E3D5B8", world.hotel, world.hotel_props),
    "District1": Building([8, 0, 2], "#D6CFC0", world.district1, world.district1_props),
    "FerrisWheel": Building([-22, 0, 10], "#E3D5B8", world.ferris_base, world.ferris_wheel_props, forecourt=False,
                            wheel=True),
    "District2": Building([22, 0, 10], "#93C462", world.district2, world.district2_props),
    "MilitaryBase": Building([-10, 0, 20], "#BFA878", world.military_base, world.military_base_props),
    "District3": Building([10, 0, 20], "#DCCFB2", world.district3, world.district3_props),
    "District4": Building([-22, 0, 30], "#E0D3B5", world.district4, world.district4_props),
    "Reactor": Building([14, 0, 34], "#BDBAB0", world.reactor, world.reactor_props),
}
