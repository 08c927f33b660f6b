#pragma once
// A benchmark's scene from the shipped content.
#include <benchmark/benchmark.h>

#include <string>

namespace pandal {
class Engine;
}

namespace pandal::bench {

// Loads the shipped content and then the scene into engine, with the log's
// echo off. False, with the benchmark skipped, when either does not load.
bool LoadShippedScene(benchmark::State& state, Engine& engine, const std::string& scene);

} // namespace pandal::bench
