#pragma once
// Random picks and collection helpers. The generator is the engine's shared random source, so
// headless runs repeat; every operation also takes a generator of the caller's.
#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace vorsk {

class RandomExtensions {
  public:
    static std::mt19937& Generator() { return engine::Random::Gen(); }

    // Uniform integer in [0, count).
    template <class G>
    static size_t Draw(size_t count, G& generator) {
        std::uniform_int_distribution<size_t> d(0, count - 1);
        return d(generator);
    }

    // None for an empty list, else a uniformly drawn element.
    template <class T, class G>
    static std::optional<T> Random(const std::vector<T>& list, G& generator) {
        if (list.empty()) return std::nullopt;
        return list[Draw(list.size(), generator)];
    }
    template <class T>
    static std::optional<T> Random(const std::vector<T>& list) {
        return Random(list, Generator());
    }

    // In place: for n from the count down to 2, swap element n-1 with a drawn one of 0..n-1.
    template <class T, class G>
    static void Shuffle(std::vector<T>& list, G& generator) {
        for (size_t n = list.size(); n >= 2; --n) std::swap(list[n - 1], list[Draw(n, generator)]);
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(list, Generator());
    }
    // A shuffled copy of any sequence.
    template <class Seq, class G>
    static auto Shuffled(const Seq& source, G& generator) {
        std::vector<std::decay_t<decltype(*std::begin(source))>> copy(std::begin(source), std::end(source));
        Shuffle(copy, generator);
        return copy;
    }
    template <class Seq>
    static auto Shuffled(const Seq& source) {
        return Shuffled(source, Generator());
    }

    template <class T>
    static std::vector<T>& Swap(std::vector<T>& list, size_t indexA, size_t indexB) {
        std::swap(list[indexA], list[indexB]);
        return list;
    }

    // First index whose element satisfies the predicate, else -1.
    template <class T, class P>
    static int IndexOf(const std::vector<T>& list, P predicate) {
        for (size_t i = 0; i < list.size(); ++i)
            if (predicate(list[i])) return static_cast<int>(i);
        return -1;
    }

    // Each element whose key was not seen before, first occurrence first. Eager (a new list).
    template <class Seq, class K>
    static auto DistinctBy(const Seq& source, K keySelector) {
        using T = std::decay_t<decltype(*std::begin(source))>;
        using Key = std::decay_t<decltype(keySelector(*std::begin(source)))>;
        std::vector<T> out;
        std::unordered_set<Key> seen;
        for (const auto& e : source)
            if (seen.insert(keySelector(e)).second) out.push_back(e);
        return out;
    }
};

}  // namespace vorsk
