/*
 * Boots an InstallerContext from package binding to the last signal. Creating the context binds
 * the packages by priority and gathers their commands into a manifest; Launch then runs those
 * commands one at a time, with progress signals in between. Packages, commands and signal
 * listeners all write to one trace, so its order is what the tests compare, next to the log lines
 * that BootLines picks out. Options and packages must be set up before Build, because binding
 * happens inside it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "kit/BootSignals.h"
#include "kit/InstallerContext.h"
#include "kit/InstallerContextView.h"
#include "kit/LogBootSequenceCommand.h"

using namespace vorsk;

namespace {

std::vector<std::string>* g_trace = nullptr;
// Keeps the retained C1 reachable, so that a test can release it from outside.
std::shared_ptr<ioc::Command> g_held;

struct C0 : ioc::Command {
    void Execute() override { g_trace->push_back("run c0"); }
};
// Retain keeps the sequence waiting after Execute returns. Nothing further runs until the test
// calls Release through g_held.
struct C1 : ioc::Command {
    void Execute() override {
        g_trace->push_back("run c1");
        Retain();
        g_held = shared_from_this();
    }
};
struct Post : ioc::Command {
    void Execute() override { g_trace->push_back("run P"); }
};

struct Marker {};

// A listed package: records when it binds, contributes the commands it is given.
class TestPackage : public Installer {
  public:
    std::string label;
    // The throw comes after the trace entry, so the trace still shows the attempt.
    bool throwOnBind = false;
    void SetCommands(std::vector<CommandType> commands) { bootSequenceCommands = std::move(commands); }

  protected:
    void MapInjections() override {
        g_trace->push_back("bind " + label);
        if (throwOnBind) throw std::runtime_error("broken package");
        // Keyed by label so that the packages of one context bind Marker side by side instead of
        // replacing each other.
        InjectionBinder->Bind<Marker>(label).ToSingleton();
    }
    void MapMediators() override {}
    void MapCommands() override {}
};

// A package that is not a component.
class PlainPackage : public IInstaller {
  public:
    int32_t Priority() const override { return 0; }
    // Drops the value, so Priority stays 0 whatever is assigned.
    void SetPriority(int32_t) override {}
    bool OverridePriority() const override { return false; }
    void SetOverridePriority(bool) override {}
    // Null means there are no commands to contribute, and the context has to accept that.
    const std::vector<CommandType>* BootSequenceCommands() const override { return nullptr; }
    const std::type_info* Wizard() const override { return nullptr; }
    void MapDependencies(ioc::InjectionBinder&, ioc::MediationBinder&, ioc::CommandBinder&) override {
        g_trace->push_back("bind plain");
    }
};

class UncreatablePackage : public TestPackage {
  public:
    // This message has to come back at the end of the logged error.
    UncreatablePackage() { throw std::runtime_error("no resources"); }
};

class CodePackage : public TestPackage {
  public:
    // The context makes this package itself and binds it during creation, so the constructor is
    // the test's chance to set the label.
    CodePackage() { label = "code"; }
};

struct TestOptions {
    bool post = false;
    bool addCodePackage = false;
    bool addPlain = false;
    bool addUncreatable = false;
    bool addNull = false;
};
// Context creation is given just the root and the flags, so TestContext reads its settings from
// here. It does not check for null.
TestOptions* g_options = nullptr;

class TestContext : public InstallerContext {
  public:
    TestContext(ioc::ContextView* root, ioc::ContextStartupFlags flags) : InstallerContext(root, flags) {
        if (g_options->post) _postInstallCommand = CommandType::Of<Post>();
    }

  protected:
    // Packages added in code bring their own priority: 10000 puts one above the listed packages,
    // which count up from 1, and -5 puts one below them.
    void mapInstallers() override {
        if (g_options->addCodePackage) Add<CodePackage>(10000);
        if (g_options->addPlain) Add<PlainPackage>(-5);
        if (g_options->addUncreatable) Add<UncreatablePackage>(1);
        if (g_options->addNull) Add(nullptr, 3);
    }
};

class BootSequenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Clears what an earlier test's context left in static state, before this test makes its
        // own.
        ioc::Context::ResetFirstContext();
        g_trace = &trace;
        g_options = &options;
        root = engine::GameObject::Create("Root")->AddComponent<InstallerContextView>();
    }
    void TearDown() override {
        // g_held is global and would otherwise keep the command alive into the next test.
        g_held.reset();
        g_trace = nullptr;
        g_options = nullptr;
    }

    // Makes a child object of the root with a TestPackage on it. The order of calls is the order
    // of the list, and that decides priority. The object's name, "pkg " plus the label, is what
    // the binding log lines show.
    TestPackage* Package(const std::string& label, std::vector<CommandType> commands = {}, bool list = true) {
        auto* p = engine::GameObject::Create("pkg " + label, &root->transform())->AddComponent<TestPackage>();
        p->label = label;
        if (!commands.empty()) p->SetCommands(std::move(commands));
        if (list) root->Installers.push_back(p);
        return p;
    }

    // Builds the context and records every progress signal.
    TestContext* Build() {
        // ManualLaunch holds the launch back so that the listeners below are in place before the
        // first signal. The packages have already bound when Create returns.
        auto* ctx = ioc::Context::Create<TestContext>(*root, ioc::ContextStartupFlags::ManualLaunch);
        auto& b = ctx->injectionBinder();
        b.GetInstance<PreInstallersSignal>()->AddListener(
            this, [this](int32_t n) { trace.push_back("Pre(" + std::to_string(n) + ")"); });
        b.GetInstance<NextInstallerCommandSignal>()->AddListener(
            this, [this](int32_t k) { trace.push_back("Next(" + std::to_string(k) + ")"); });
        b.GetInstance<PostInstallersSignal>()->AddListener(this, [this] { trace.push_back("Post"); });
        return ctx;
    }

    std::vector<std::string> BootLines() const {
        std::vector<std::string> out;
        // rfind from position 0 can match only at the start, so this is a prefix test. It takes
        // both "[CONTEXT]" and "[CONTEXT::...]" lines and leaves out the rest of the log.
        for (auto& l : log.lines())
            if (l.text.rfind("[CONTEXT", 0) == 0) out.push_back(l.text);
        return out;
    }

    // Declared first, so it is made before the other members and destroyed after them.
    engine::Engine engine;
    engine::LogCapture log;
    std::vector<std::string> trace;
    TestOptions options;
    InstallerContextView* root = nullptr;
};

TEST_F(BootSequenceTest, PriorityFollowsTheListUnlessAPackageOverrides) {
    // Higher priorities bind first, and three listed packages get 3, 2 and 1. B's own 0 replaces
    // its 2 and falls below C's 1, which gives A, C, B.
    Package("A");
    Package("B")->_overridePriority = true;  // its own Priority 0
    Package("C");
    Build();
    EXPECT_EQ(trace, (std::vector<std::string>{"bind A", "bind C", "bind B"}));
    auto lines = BootLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_THAT(lines[0], ::testing::StartsWith("[CONTEXT::Binding] pkg A ("));
    EXPECT_THAT(lines[1], ::testing::StartsWith("[CONTEXT::Binding] pkg C ("));
    EXPECT_THAT(lines[2], ::testing::StartsWith("[CONTEXT::Binding] pkg B ("));
}

struct CodeCase {
    int listedOverride;  // priority of an overriding listed package, or -1 for none
    std::vector<std::string> order;
};

class CodeAddedPriority : public BootSequenceTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CodeAddedPriority, CodeAddedPackageAt10000) {
    options.addCodePackage = true;
    Package("A");
    auto* b = Package("B");
    // A negative value leaves B with the priority of its place in the list.
    if (GetParam().listedOverride >= 0) {
        b->_overridePriority = true;
        b->_priority = GetParam().listedOverride;
    }
    Build();
    EXPECT_EQ(trace, GetParam().order);
    // The code-added package lives on its own object under the root, named after its type.
    bool found = false;
    for (auto* child : root->transform().children())
        if (child->gameObject().name() == engine::QualifiedTypeNameOf(typeid(CodePackage))) found = true;
    EXPECT_TRUE(found);
}

// Listed alone, A has 2 and B has 1, both below the 10000 of the code package. An override of 9999
// lifts B above A but not above the code package; 10001 puts B first.
INSTANTIATE_TEST_SUITE_P(Cases, CodeAddedPriority,
                         ::testing::Values(CodeCase{-1, {"bind code", "bind A", "bind B"}},
                                           CodeCase{9999, {"bind code", "bind B", "bind A"}},
                                           CodeCase{10001, {"bind B", "bind code", "bind A"}}));

TEST_F(BootSequenceTest, ExampleWithTwoCommandsAndAPostInstallCommand) {
    options.post = true;
    Package("first", {CommandType::Of<C0>()});
    Package("second", {CommandType::Of<C1>()});
    Package("bindings only");
    auto* ctx = Build();
    // Counts commands: one from each of the first two packages plus the post-install command. The
    // package with bindings only adds none.
    EXPECT_EQ(ctx->manifest().Count(), 3);
    // The binding entries are dropped here, so the comparisons below cover the launch alone.
    trace.clear();
    log.Clear();

    ctx->Launch();
    // c1 holds the sequence.
    EXPECT_EQ(trace, (std::vector<std::string>{"Pre(3)", "Next(0)", "run c0", "Next(1)", "run c1"}));
    engine.RunFrames(6);  // 0.1 s of real time pass while c1 runs
    // Frames alone do not move the sequence on while c1 is retained.
    EXPECT_EQ(trace.size(), 5u);
    ASSERT_TRUE(g_held);
    // The rest of the sequence runs inside this call: the trace is complete without another frame.
    g_held->Release();
    EXPECT_EQ(trace, (std::vector<std::string>{"Pre(3)", "Next(0)", "run c0", "Next(1)", "run c1", "Next(2)",
                                               "run P", "Next(3)", "Post"}));

    const std::string c0 = engine::QualifiedTypeNameOf(typeid(C0));
    const std::string c1 = engine::QualifiedTypeNameOf(typeid(C1));
    const std::string p = engine::QualifiedTypeNameOf(typeid(Post));
    // Gives " - 0ms", the form spelled out in the test without packages. No frame passes during c0
    // and P, so just c1 and the total show the 100 ms.
    const std::string start = LogBootSequenceCommand::Timing(0);
    EXPECT_EQ(BootLines(), (std::vector<std::string>{
                               "[CONTEXT] PreExecuted time " + start,
                               "[CONTEXT::Execute] " + c0,
                               "[CONTEXT::Release] " + c0 + " - 0ms",
                               "[CONTEXT::Execute] " + c1,
                               "[CONTEXT::Release] " + c1 + " - 100ms",
                               "[CONTEXT::Execute] " + p,
                               "[CONTEXT::Release] " + p + " - 0ms",
                               "[CONTEXT] Launch time  - 100ms",
                           }));
    // The cursor also moves for the closing Next(3), so it ends one past the count of 3.
    EXPECT_EQ(ctx->manifest().Cursor(), 4);
    EXPECT_EQ(ctx->commandBinder().activeRunCount(), 0u);  // the clean-up ran and the sequence ended
}

TEST_F(BootSequenceTest, NoPackagesAndNoPostInstallCommand) {
    auto* ctx = Build();
    trace.clear();
    ctx->Launch();
    // With nothing to run, the closing Next and Post are still sent.
    EXPECT_EQ(trace, (std::vector<std::string>{"Pre(0)", "Next(0)", "Post"}));
    EXPECT_EQ(BootLines(), (std::vector<std::string>{"[CONTEXT] PreExecuted time  - 0ms",
                                                     "[CONTEXT] Launch time  - 0ms"}));
    EXPECT_EQ(ctx->manifest().Count(), 0);
    EXPECT_EQ(ctx->commandBinder().activeRunCount(), 0u);
}

TEST_F(BootSequenceTest, NullAndUncreatablePackagesAreLoggedAndTheOthersInstalled) {
    options.addNull = true;
    options.addUncreatable = true;
    options.addPlain = true;
    Package("A");
    root->Installers.push_back(nullptr);  // uses up priority 2
    Package("C");
    Build();
    EXPECT_EQ(trace, (std::vector<std::string>{"bind A", "bind C", "bind plain"}));
    // One each for the null added in code, the null in the list and the package whose constructor
    // threw. The plain package logs none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Installer is null"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Installer " + engine::QualifiedTypeNameOf(typeid(UncreatablePackage)) +
                                 " wasn't added. no resources"));
}

TEST_F(BootSequenceTest, APackageThatThrowsEndsTheBindingStep) {
    Package("A", {CommandType::Of<C0>()});
    Package("B")->throwOnBind = true;
    Package("C");
    // A throw while binding leaves Create, whereas a throw in a package's constructor is logged
    // and passed over.
    EXPECT_THROW(ioc::Context::Create<TestContext>(*root, ioc::ContextStartupFlags::ManualLaunch),
                 std::runtime_error);
    EXPECT_EQ(trace, (std::vector<std::string>{"bind A", "bind B"}));
    // Create threw and returned nothing, but the root already holds the context.
    auto* ctx = static_cast<TestContext*>(root->context());
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->injectionBinder().GetInstance<BootSequenceManifest>(), nullptr);  // never bound
    ASSERT_NE(ctx->commandBinder().GetBinding<StartContextSignal>(), nullptr);
    // c0 was attached when A bound, before B threw, and it stays attached.
    EXPECT_EQ(ctx->commandBinder().GetBinding<StartContextSignal>()->commands().size(), 2u);  // L, c0 only
}

TEST_F(BootSequenceTest, ManifestLookupsAndTheManifestStaysBound) {
    // The same command twice makes two entries; the manifest does not merge them.
    Package("A", {CommandType::Of<C0>(), CommandType::Of<C0>()});
    auto* ctx = Build();
    auto manifest = ctx->injectionBinder().GetInstance<BootSequenceManifest>();
    ASSERT_EQ(manifest.get(), &ctx->manifest());
    CommandType t;
    EXPECT_TRUE(manifest->TryGetCommandType(1, t));
    EXPECT_EQ(t, CommandType::Of<C0>());
    EXPECT_FALSE(manifest->TryGetCommandType(2, t));
    // A failed lookup clears the output, which still held C0 from the call before.
    EXPECT_FALSE(t);
    EXPECT_FALSE(manifest->TryGetCommandType(-1, t));
    EXPECT_EQ(manifest->Current(), (std::pair<int32_t, int32_t>{0, 2}));
    ctx->Launch();
    // The pair is cursor and count. After the launch the cursor stands at 3 for 2 commands, one
    // past the end.
    EXPECT_EQ(manifest->Current(), (std::pair<int32_t, int32_t>{3, 2}));
}

}  // namespace
