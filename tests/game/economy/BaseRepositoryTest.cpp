/*
 * Checks how a repository turns its list into a lookup table and what a lookup gives for a
 * present, an absent and a repeated key. Create already initializes it once over an empty list;
 * the test then fills the list and calls OnEnable to build the table again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/contracts/BaseRepository.h"

using namespace vorsk;

namespace {

struct Entry {
    int key = 0;
    std::string text;
};

// A repository keyed by the entries' own key, as subclasses build their table.
class EntryRepository : public BaseRepository<int, Entry> {
  public:
    void SetList(std::vector<Entry> entries) { _list = std::move(entries); }
    int initialized = 0;

  protected:
    void Initialize() override {
        ++initialized;
        std::map<int, Entry> table;
        // emplace leaves a key that is already present alone, so of {1, "one"} and {1, "again"}
        // the first stays: three list entries, two table rows.
        for (const auto& e : _list) table.emplace(e.key, e);
        SetTable(std::move(table));
    }
};

TEST(BaseRepositoryTest, EnablingBuildsTheTableAndAbsentKeysGiveNothing) {
    auto repo = engine::ConfigAsset::Create<EntryRepository>("Entries");
    EXPECT_EQ(repo->initialized, 1);
    EXPECT_TRUE(repo->List().empty());
    EXPECT_EQ((*repo)[1], nullptr);

    repo->SetList({{1, "one"}, {2, "two"}, {1, "again"}});
    repo->OnEnable();
    ASSERT_NE((*repo)[2], nullptr);
    EXPECT_EQ((*repo)[2]->text, "two");
    EXPECT_EQ((*repo)[1]->text, "one");
    EXPECT_EQ((*repo)[3], nullptr);
    std::vector<std::string> seen;
    for (const auto& e : *repo) seen.push_back(e.text);
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "again"}));
    EXPECT_EQ(repo->Table().size(), 2u);
}

}  // namespace
