#pragma once
// A small low-poly town built in code for the render benchmark and screenshots: ground and
// roads, eight buildings, squads, visitors, smoke, an outlined building and a HUD.
namespace engine {
class Engine;
}

namespace bench {
void BuildDemoScene(engine::Engine& engine, int characters);
}
