/*
 * Makes damaged variants of seed inputs and reports broken rules through one process-wide handler.
 * Mutate edits the parsed document with values from OddValues and OddTexts, edits the dumped
 * bytes, or does the first and then the second. The choices come from the Mutator's own generator,
 * so adding, removing or reordering a draw changes what a given seed produces. The scratch folder
 * and the whole-file write give targets a place on disk for such inputs.
 */
#include "Fuzz.h"

#include <fstream>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace robust {

namespace {
// A function-local static, so the default handler exists however early the first Fail or
// SetFailureHandler comes.
FailureHandler& Handler() {
    static FailureHandler handler = [](const std::string& what) {
        std::fprintf(stderr, "robustness rule broken: %s\n", what.c_str());
        std::abort();
    };
    return handler;
}
}  // namespace

void SetFailureHandler(FailureHandler handler) {
    // A null handler is stored as given and does not bring the default back, so another must be
    // set before the next Fail.
    Handler() = std::move(handler);
}

void Fail(const std::string& what) {
    Handler()(what);
}

const std::vector<nlohmann::json>& OddValues() {
    using J = nlohmann::json;
    // MutateJson picks from this list by index, so inserting or reordering entries changes the
    // inputs of existing seeds.
    static const std::vector<J> values = [] {
        std::vector<J> v = {
            J(nullptr),
            J(true),
            J(false),
            J(0),
            J(-1),
            J(1),
            J(std::numeric_limits<int64_t>::max()),
            J(std::numeric_limits<int64_t>::min()),
            J(std::numeric_limits<uint64_t>::max()),
            J(2147483648LL),
            J(-2147483649LL),
            J(1e300),
            J(-1e300),
            J(1e-320),
            J(-0.0),
            J(0.5),
            J(3.0),
            J(1e19),
            J(std::numeric_limits<double>::infinity()),
            J(std::numeric_limits<double>::quiet_NaN()),
            J(""),
            J("x"),
            J(".."),
            J("../../etc/passwd"),
            J("/etc/passwd"),
            J(std::string("a\0b", 3)),
            J("\xff\xfe"),
            J("\u00e9\u4e2d\U0001F600"),
            J("\x01\x1f\t\n"),
            J(std::string(5000, 'x')),
            J("#zzzzzz"),
            J("Prefabs/Self"),
            J("Prefabs/A"),
            J("Default"),
            J("Hotel"),
            J::array(),
            J::object(),
            J::array({1, 2}),
            J::array({1, 2, 3}),
            J::array({1, 2, 3, 4, 5}),
            J::array({"a", nullptr}),
            J::array({1e300, -1e300, 1e300}),
            J::object({{"ref", "root"}}),
            J::object({{"ref", "root"}, {"index", 100000}}),
            J::object({{"ref", 5}}),
            J::object({{"$object", 3}}),
            J::object({{"$asset", 0}}),
            J::object({{"x", "y"}}),
        };
        return v;
    }();
    return values;
}

const std::vector<std::string>& OddTexts() {
    // The explicit lengths keep the NUL bytes, where a plain literal would end at the first one.
    static const std::vector<std::string> texts = {
        "",
        ".",
        "..",
        "../",
        "../x",
        "a/../../x",
        "/",
        "/etc/passwd",
        "//x",
        "a//b",
        "a/./b",
        "a/",
        std::string("a\0b", 3),
        std::string("\0", 1),
        "\xff\xfe\xfd",
        "\u00e9t\u00e9/\u4e2d",
        "\x01\x02\x1b[31m",
        "a b",
        " ",
        "\t",
        "\"",
        "'",
        "\\",
        "CON",
        "x.json",
        "x.tmp-XXXXXX",
        std::string(300, 'n'),
        std::string(5000, 'n'),
        "Prefabs/Self",
        "Scenes",
        "BuildPipeline/buildNumber",
        "~",
        "$HOME",
    };
    return texts;
}

std::string Mutator::MutateBytes(std::string text) {
    static const char* const tokens[] = {"[",       "]",        "{",    "}",     "\"",
                                         ",",       ":",        "null", "1e999", "-",
                                         "\\u0000", "\\ud800",  "\xff", "\n",    "0",
                                         "\"\"",    "[[[[[[[[", "}}}}", "true",  "-9999999999999999999999"};
    int edits = 1 + static_cast<int>(Below(4));
    for (int i = 0; i < edits; ++i) {
        // May equal the size, which insert and resize accept; the flip and the erase need a real
        // byte and check for it.
        size_t at = Below(text.size() + 1);
        switch (Below(6)) {
            case 0:
                if (!text.empty() && at < text.size())
                    text[at] = static_cast<char>(text[at] ^ (1 << Below(8)));
                break;
            case 1:
                text.insert(at, 1, static_cast<char>(Below(256)));
                break;
            case 2:
                // erase stops at the end of the text by itself, so the count needs no limit.
                if (at < text.size()) text.erase(at, 1 + Below(8));
                break;
            case 3:
                text.resize(at);
                break;
            // Takes both 4 and 5, so a token is spliced in two times out of six.
            default:
                text.insert(at, tokens[Below(std::size(tokens))]);
                break;
        }
    }
    return text;
}

nlohmann::json* Mutator::RandomNode(nlohmann::json& doc) {
    // Goes one level down with chance 0.75, so a non-empty root is itself picked a quarter of the
    // time. The pointer leads into doc and holds only until doc is changed.
    nlohmann::json* node = &doc;
    while ((node->is_object() || node->is_array()) && !node->empty() && Chance(0.75)) {
        auto it = node->begin();
        std::advance(it, static_cast<long>(Below(node->size())));
        node = &*it;
    }
    return node;
}

nlohmann::json Mutator::MutateJson(nlohmann::json doc) {
    int edits = 1 + static_cast<int>(Below(3));
    for (int i = 0; i < edits; ++i) {
        // Looked up again for each edit, as the one before may have destroyed the node.
        nlohmann::json* node = RandomNode(doc);
        const auto& odd = OddValues();
        if (node->is_object() && !node->empty() && Chance(0.3)) {
            // A known member under an odd key, or removed.
            auto it = node->begin();
            std::advance(it, static_cast<long>(Below(node->size())));
            // Value and key are copied out first because erase ends the iterator.
            nlohmann::json value = *it;
            std::string key = it.key();
            node->erase(key);
            if (Chance(0.5)) (*node)[OddTexts()[Below(OddTexts().size())]] = std::move(value);
        } else if (node->is_array() && Chance(0.3)) {
            // Appends a copy of one of its own elements or an odd value; an empty array gets the
            // odd value.
            node->push_back(Chance(0.5) && !node->empty() ? (*node)[Below(node->size())]
                                                          : odd[Below(odd.size())]);
        } else {
            *node = odd[Below(odd.size())];
        }
    }
    return doc;
}

std::string Mutator::Mutate(const nlohmann::json& doc) {
    auto dump = [](const nlohmann::json& j) {
        // OddValues holds invalid UTF-8, on which the default error handler of dump would throw.
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    if (Chance(0.6)) return dump(MutateJson(doc));
    // Reached with chance 0.4, half of it on an already mutated document.
    return MutateBytes(dump(Chance(0.5) ? MutateJson(doc) : doc));
}

std::string Nested(std::string_view open, std::string_view close, int depth, std::string_view inner) {
    std::string out;
    // 200000 levels of "[" and "]" reserve 2 * 200000 = 400000 bytes.
    out.reserve((open.size() + close.size()) * static_cast<size_t>(depth) + inner.size());
    for (int i = 0; i < depth; ++i) out += open;
    out += inner;
    for (int i = 0; i < depth; ++i) out += close;
    return out;
}

std::filesystem::path ScratchRoot() {
    namespace fs = std::filesystem;
    static const fs::path root = [] {
        // The process id keeps test processes that run side by side out of each other's files.
        fs::path r = fs::temp_directory_path() / ("vorsk-robust-" + std::to_string(::getpid()));
        fs::remove_all(r);
        fs::create_directories(r);
        return r;
    }();
    return root;
}

void WriteFile(const std::filesystem::path& file, std::string_view text) {
    // ofstream does not create missing folders.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace robust
