/*
 * Hands one outside input to one of the game's readers and checks the rules that must hold
 * whatever the input was. A target puts the text where its reader looks, in a scratch folder or in
 * an overlay of the shipped assets, then starts an Engine, runs the reader and puts the result to
 * use; the geolocation target also serves its bytes over a local socket. Where Restore is used it
 * is declared before the Engine, so the engine is gone before the resource root is reset. Targets
 * share the resource root, storage path and working directory of the process, so they must run one
 * at a time.
 */
#include "GameTargets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "Fuzz.h"
#include "cheats/views/CheatViews.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/web/WebRequest.h"
#include "frame/loading/LoadingScreenPresets.h"
#include "game/contracts/TileConfig.h"
#include "game/contracts/TileModel.h"
#include "game/economy/LoadTileConfigsCommand.h"
#include "game/economy/MaterialOperator.h"
#include "game/economy/MaterialSettings.h"
#include "game/economy/ProductionData.h"
#include "game/world/ActionArea.h"
#include "persistence/LocalStorageSaveService.h"
#include "persistence/RecordJson.h"
#include "sdk/api/SDKLaunchOptions.h"
#include "sdk/consent/ConsentData.h"
#include "sdk/consent/IPGeolocationRequest.h"
#include "sdk/core/IDHolders.h"
#include "tests/support/TestAssets.h"
#include "ui/windows/WindowCacheModel.h"

using namespace vorsk;

namespace fs = std::filesystem;

namespace robust {

namespace {

// ---- folders ---------------------------------------------------------------------------------

std::string ReadFile(const fs::path& file) {
    // A file that cannot be opened reads as an empty string, so callers that must tell the two
    // apart have to check first, as ShippedFile does.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const fs::path& ShippedRoot() {
    // Worked out once. With a handler that returns, a missing setting is reported on the first
    // call and the empty path is kept for later ones.
    static const fs::path root = [] {
        const std::string dir = test::AssetsDir();
        if (dir.empty()) Fail("VORSK_ASSETS does not name the shipped assets folder");
        return fs::path(dir);
    }();
    return root;
}

// A resource root that shows the shipped assets through links, except for one file of its own:
// the folders on the way to that file are real, with links to their other entries.
class Overlay {
  public:
    // Walks down the path of the file and links the neighbours at each level. For
    // "Animation/Fuzz.json" the root gets links to the shipped entries other than Animation, then
    // a real Animation folder gets links to its entries other than Fuzz.json.
    explicit Overlay(const std::string& file)
        : _root(ScratchRoot() / ("overlay-" + Slug(file))), _file(file) {
        // Removes links as links without following them, so the shipped files behind an old
        // overlay stay.
        fs::remove_all(_root);
        fs::path shipped = ShippedRoot();
        fs::path here = _root;
        fs::create_directories(here);
        const fs::path rel(file);
        std::vector<std::string> parts;
        for (const auto& p : rel) parts.push_back(p.string());
        for (size_t depth = 0; depth < parts.size(); ++depth) {
            std::error_code ec;
            // With the error code, a shipped folder that does not exist gives an empty loop
            // instead of an exception, and the overlay just has no neighbours at that level.
            for (const auto& e : fs::directory_iterator(shipped, ec)) {
                const std::string name = e.path().filename().string();
                // The entry on the path gets no link. A folder is made real below, and the file
                // itself stays absent, so that Use writes a new file here and not through a link
                // into the shipped assets.
                if (name == parts[depth]) continue;
                fs::create_directory_symlink(e.path(), here / name, ec);
                // A second try as a plain link, for an entry that is not a folder and could not be
                // linked by the call above.
                if (ec && !e.is_directory()) fs::create_symlink(e.path(), here / name, ec);
            }
            // The last part is the file, for which no folder may be made.
            if (depth + 1 == parts.size()) break;
            shipped /= parts[depth];
            here /= parts[depth];
            fs::create_directories(here);
        }
    }
    // Writes this input in place of the shipped file and points the resources at the overlay
    // (which also empties their cache).
    void Use(std::string_view text) const {
        // The text must be on disk before the root is set, as the next load reads it from there.
        WriteFile(_root / _file, text);
        engine::Resources::SetRoot(_root);
    }

  private:
    // Flattens the path into one folder name: "Animation/Fuzz.json" becomes "Animation_Fuzz_json",
    // so overlays for different files lie side by side in the scratch folder.
    static std::string Slug(std::string s) {
        for (char& c : s)
            if (c == '/' || c == '.') c = '_';
        return s;
    }
    fs::path _root;
    std::string _file;
};

const Overlay& OverlayFor(const std::string& file) {
    // The links are made once for each file and kept for the life of the process; between inputs
    // just the file's text is replaced. The overlays live on the heap, so a returned reference
    // stays valid when the map grows.
    static std::map<std::string, std::unique_ptr<Overlay>> made;
    auto& o = made[file];
    if (!o) o = std::make_unique<Overlay>(file);
    return *o;
}

// Resources, settings caches and run options back as they were, whatever the input did.
struct Restore {
    // Being a destructor, this also runs on the early returns that targets take for a refused
    // input. Without it the next test would still read from the overlay or ask the address of a
    // server that is gone.
    ~Restore() {
        MaterialSettings::ResetDefault();
        OrvikSDK::SDKLaunchOptions::Current().geoUrl.reset();
        engine::Resources::SetRoot({});
    }
};

// ---- the consent file ------------------------------------------------------------------------

bool SameConsent(const OrvikSDK::ConsentData& a, const OrvikSDK::ConsentData& b) {
    return a.ApplicableLaw == b.ApplicableLaw && a.ConsentStatus == b.ConsentStatus &&
           a.ModuleStatus == b.ModuleStatus;
}

// ---- geolocation -----------------------------------------------------------------------------

// Listens on 127.0.0.1 and answers one connection with fixed bytes, then closes it.
class OneShotServer {
  public:
    // Opens the socket on the caller's thread, so url() is usable as soon as the constructor
    // returns: a client that connects before accept is called waits in the listen backlog.
    explicit OneShotServer(std::string answer) : _answer(std::move(answer)) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        // The port stays 0 from the zeroed struct, which lets the system pick a free one;
        // getsockname below reads back which.
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (_fd < 0 || ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            ::listen(_fd, 4) != 0 || ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            Fail("the local answer socket could not be opened");
            // Leaves no thread running, and the destructor copes with that and with a socket that
            // was never opened.
            return;
        }
        _port = ntohs(addr.sin_port);
        // Started last, since Serve reads _fd and _answer from the other thread.
        _thread = std::thread([this] { Serve(); });
    }
    ~OneShotServer() {
        // Wakes a Serve that still waits in accept because no client came, which would otherwise
        // block the join for good. The close has to follow the join, or the thread could be left
        // using a descriptor number that has been given to something else.
        if (_fd >= 0) ::shutdown(_fd, SHUT_RDWR);
        if (_thread.joinable()) _thread.join();
        if (_fd >= 0) ::close(_fd);
    }
    OneShotServer(const OneShotServer&) = delete;
    OneShotServer& operator=(const OneShotServer&) = delete;
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port); }

  private:
    void Serve() {
        int client = ::accept(_fd, nullptr, nullptr);
        if (client < 0) return;
        // Two seconds for each receive and send, so a client that stalls cannot hold up the
        // destructor's join without end.
        timeval tv{2, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
        // The request's head, then the answer whatever was asked.
        std::string request;
        char buffer[1024];
        // Searches the whole request so far, not just the new piece, so a blank line split over
        // two receives is still found. A head without one stops the loop once 16384 bytes are in.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        // send may take just part of the bytes, so the loop goes on from where it stopped.
        for (size_t sent = 0; sent < _answer.size();) {
            // With MSG_NOSIGNAL a client that has already hung up gives an error here, where the
            // default would be a SIGPIPE that ends the test process.
            ssize_t n = ::send(client, _answer.data() + sent, _answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::shutdown(client, SHUT_WR);
        ::close(client);
    }
    std::string _answer;
    // Stays -1 when no socket could be made, which the destructor tests before it shuts down or
    // closes.
    int _fd = -1;
    int _port = 0;
    std::thread _thread;
};

// ---- helpers for the configuration targets ---------------------------------------------------

std::string FileOf(GameConfig kind) {
    // Paths are relative to the resource root. The tile entry names a file of its own in the tile
    // folder, where the other kinds replace a shipped file.
    switch (kind) {
        case GameConfig::LoadingScreenPresets:
            return "Settings/LoadingScreenPresets.json";
        case GameConfig::MaterialSettings:
            return "Settings/MaterialSettings.json";
        case GameConfig::IdHolder:
            return "Settings/OrvIDHolder.json";
        case GameConfig::CheatViewConfig:
            return "Cheats/CheatViewConfig.json";
        case GameConfig::InteractionRepository:
            return "Configs/Interaction/InteractionRepository.json";
        case GameConfig::TileConfig:
            return "Configs/Tiles/Fuzz.json";
    }
    return {};
}

// A refused input's reason, where regression cases can see it.
void Refused(const std::string& why) {
    engine::Log::Error("refused: " + why);
}

std::string ResourcePathOf(const std::string& file) {
    // Drops the extension, as resources are loaded without it: "Settings/MaterialSettings.json"
    // gives "Settings/MaterialSettings". A name without a dot comes back whole.
    return file.substr(0, file.rfind('.'));
}

// Builds a small loading view by hand, with one background, one shadow and one text, and shows
// each loaded preset on it for a frame.
void UsePresets() {
    std::string error;
    auto presets = engine::Resources::TryLoad<PresetsConfiglet>(
        ResourcePathOf(FileOf(GameConfig::LoadingScreenPresets)), &error);
    // A load either gives an object or says why not; a silent failure breaks the rule. The other
    // loading helpers check the same.
    Check(presets || !error.empty(), "loading screen presets that did not load gave no reason");
    if (!presets) return Refused(error);
    auto* view =
        engine::RectTransform::CreateUIObject("Loading")->gameObject().AddComponent<SelectionPresetView>();
    auto* back = engine::RectTransform::CreateUIObject("Back", &view->transform());
    // The graphics are added before the preset component on the same object, so they are there
    // when InitializeComponent runs.
    back->gameObject().AddComponent<engine::Image>();
    back->gameObject().AddComponent<engine::UIGradient>();
    back->gameObject().AddComponent<PresetBackgroundImage>()->InitializeComponent();
    auto* shadow = engine::RectTransform::CreateUIObject("Shadow", &view->transform());
    shadow->gameObject().AddComponent<engine::Image>();
    shadow->gameObject().AddComponent<PresetShadowImage>()->InitializeComponent();
    auto* text = engine::RectTransform::CreateUIObject("Text", &view->transform());
    text->gameObject().AddComponent<engine::Text>();
    text->gameObject().AddComponent<PresetText>()->InitializeComponent();
    // Called once the three children are in place; the count checked at the end is those three.
    view->Reset();
    for (const auto& preset : presets->Presets) {
        view->SetPreset(&preset);
        engine::Engine::Get().Step();
    }
    Check(view->Components().size() == 3, "the preset view lost its components");
}

void UseMaterialSettings() {
    // The default settings are cached, so without this def() could hand back what an earlier input
    // left.
    MaterialSettings::ResetDefault();
    auto settings = MaterialSettings::def();
    // def() gives no reason to check, so an input without usable settings ends here.
    if (!settings) return;
    VisualUpgradeTeaserMaterialOperator op;
    op.SetMaterial(settings->green_mat, settings->main_mat);
    // The operator works on copies: the shared material assets stay as authored.
    Check(!op.green_mat() || op.green_mat() != settings->green_mat,
          "the teaser changes the shared green material");
    // A missing material is allowed; what must not happen is that the operator holds the very
    // object the settings share.
    Check(!op.main_mat() || op.main_mat() != settings->main_mat,
          "the teaser changes the shared main material");
    op.Play(0.25f);
    // Lets 0.6 seconds of engine time pass, more than twice the 0.25 given to Play, so the overlay
    // is checked well after the start. A NaN amount fails both comparisons and is reported as
    // well.
    engine::Engine::Get().RunFor(0.6);
    Check(op.overlayAmount() >= 0 && op.overlayAmount() <= 1,
          "the teaser overlay went to " + std::to_string(op.overlayAmount()));
    op.Stop();
}

void UseIdHolder() {
    auto* manager = engine::GameObject::Create("Ids")->AddComponent<OrvikSDK::IDHolderManager>();
    // Four categories with five keys each give 20 lookups, among them empty and unknown names.
    // Finding nothing is a fine answer, an empty text is not. The numeric reads have their results
    // dropped: they just have to survive whatever text the input put there.
    for (const char* category : {"GeneralBundleID", "TenjinSDK", "", "Nothing"})
        for (const char* key : {"Android Bundle ID", "iOS Bundle ID", "AppStore App ID", "API Key", ""}) {
            auto text = manager->GetIDText(category, key);
            Check(!text || !text->empty(),
                  std::string("an empty identifier served for ") + category + "/" + key);
            (void)manager->GetID<int>(category, key);
            (void)manager->GetID<long long>(category, key);
            (void)manager->GetID<double>(category, key);
        }
}

void UseCheatViewConfig() {
    std::string error;
    auto config = engine::Resources::TryLoad<CheatViewConfig>(
        ResourcePathOf(FileOf(GameConfig::CheatViewConfig)), &error);
    Check(config || !error.empty(), "a cheat view configuration that did not load gave no reason");
    CheatViewBuilder builder;
    // The builder takes no argument and finds the configuration itself, so it must come to the
    // same verdict as the direct load above.
    Check(builder.valid() == static_cast<bool>(config), "the builder and the configuration disagree");
    if (!config) return Refused(error);
    auto* root = engine::RectTransform::CreateUIObject("CheatRoot");
    // Each view class the configuration lists, built from its template.
    const auto listed = config->_views;
    for (const auto& view : listed)
        if (auto type = view ? CheatViewConfig::ViewTypeOf(*view) : std::nullopt)
            if (auto prefab = config->TemplateFor(*type, view->name())) engine::Instantiate(*prefab, root);
    // Gives the new views two frames of engine time, so that trouble in their updates shows up
    // within this input.
    engine::Engine::Get().RunFrames(2);
}

void UseInteractionRepository() {
    std::string error;
    auto repo = engine::Resources::TryLoad<InteractionRepository>(
        ResourcePathOf(FileOf(GameConfig::InteractionRepository)), &error);
    Check(repo || !error.empty(), "an interaction repository that did not load gave no reason");
    if (!repo) return Refused(error);
    for (const auto& c : repo->List()) {
        // Looks up by type what the list holds by position. With a repeated type the entry found
        // may be another one of that type, so the types are compared and not the addresses.
        const InteractionConfig* found = (*repo)[c.Type];
        Check(found && found->Type == c.Type, "a listed interaction type is missing from the table");
    }
    // Repeated types may share an entry: a list of A, A, B passes with a table of two. A larger
    // table would hold a type that nobody listed.
    Check(repo->Table().size() <= repo->List().size(), "the interaction table holds more than its list");
}

void UseTileConfigs() {
    // Loads the folder as a whole, so the input is built together with the shipped tiles and can
    // clash with their save keys.
    auto configs = engine::Resources::LoadAll<TileConfig>(LoadTileConfigsCommand::kFolder);
    ProductionData production;
    LoadTileConfigsCommand::Build(production, configs, nullptr);
    std::set<std::string> names;
    for (const auto& tile : production.AllTiles()) {
        Check(!tile->NameBuild().empty(), "a tile without a save key was built");
        // insert reports false for a key already in the set, which is how a second tile with the
        // same key is noticed.
        Check(names.insert(tile->NameBuild()).second, "two tiles share the save key " + tile->NameBuild());
    }
    // Build may leave configurations out but must not make tiles of its own.
    Check(production.AllTiles().size() <= configs.size(), "more tiles than tile configurations");
    (void)production.ToSnapshot().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// ---- a save record for the build-number round trip -------------------------------------------

struct Note {
    std::string text;
};
// The JSON library finds this and from_json by argument lookup, so both must stay in the namespace
// of Note.
void to_json(nlohmann::ordered_json& j, const Note& n) {
    j["text"] = n.text;
}
void from_json(const nlohmann::json& j, Note& n) {
    record_json::RequireObject(j, "Note");
    record_json::Read(j, "text", n.text);
}

}  // namespace

// ---- targets ---------------------------------------------------------------------------------

void ConsentFileText(std::string_view text) {
    const fs::path dir = ScratchRoot() / "consent";
    // Emptied for each input, so nothing that an earlier one saved can be read in its place.
    fs::remove_all(dir);
    // Set before FullPath is asked for, so that the input lands in this folder.
    engine::Storage::SetPersistentDataPath(dir.string());
    WriteFile(OrvikSDK::ConsentFileManager::FullPath(), text);
    {
        // The inner block ends the engine before the storage path moves away below.
        engine::Engine engine;
        OrvikSDK::ConsentData data;
        // Values unlike those of a fresh object. Where the load leaves a field alone, the round
        // trip below carries these on and so covers that case too.
        data.ApplicableLaw = "before";
        data.ConsentStatus = OrvikSDK::ConsentData::Status::OPTOUT;
        data.ModuleStatus.Set("Kept", true);
        OrvikSDK::ConsentFileManager::LoadConsent(data);
        // Goes from status to name and back: a value outside the enumeration would have no name
        // that leads back to a status.
        Check(OrvikSDK::StatusFromName(OrvikSDK::ToString(data.ConsentStatus)).has_value(),
              "the consent status read is not one of the three");
        // Whatever was read is written as a whole record that reads back the same.
        Check(OrvikSDK::ConsentFileManager::SaveConsent(data),
              "the consent could not be saved over a damaged file");
        // Starts from a fresh object, so whatever matches must have come out of the saved file.
        OrvikSDK::ConsentData again;
        OrvikSDK::ConsentFileManager::LoadConsent(again);
        Check(SameConsent(data, again), "the saved consent reads back different: " +
                                            OrvikSDK::SerializableConsentData::From(again).ToJson().dump(
                                                -1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    // Points storage at another folder, so later code does not write into this target's files.
    engine::Storage::SetPersistentDataPath((ScratchRoot() / "idle").string());
}

void WindowListText(std::string_view text) {
    const fs::path dir = ScratchRoot() / "windows";
    WriteFile(dir / (std::string(WindowsConstPath::FilePath) + WindowsConstPath::FileJson), text);
    // The model is given no path and looks relative to the working directory, which belongs to the
    // whole process. It is therefore changed for this block and put back once the engine and the
    // model are gone.
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    {
        engine::Engine engine;
        engine::LogCapture log;
        WindowCacheModel model;
        int told = 0;
        // Set before Initialize, which must call it exactly once, also when the list is rejected.
        model.SetModelInitializedEvent([&] { ++told; });
        model.Initialize();
        Check(model.IsInitialized() && told == 1, "the window cache model did not finish its start");
        // The list is taken whole or not at all.
        const bool lost = log.Contains(engine::LogLevel::Warning, "Lost windows json ");
        Check(!lost || model.GetWindowCache().empty(), "a rejected window list still filled the cache");
    }
    fs::current_path(previous);
}

void AnimatorControllerText(std::string_view text) {
    Restore restore;
    // The input is in place before the engine starts, so no load can see an earlier text.
    OverlayFor("Animation/Fuzz.json").Use(text);
    engine::Engine engine;
    std::string error;
    auto controller = engine::Resources::TryLoad<engine::RuntimeAnimatorController>("Animation/Fuzz", &error);
    Check(controller || !error.empty(), "an animator controller that did not load gave no reason");
    if (!controller) return Refused(error);
    auto* animator = engine::GameObject::Create("Animated")->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    const auto parameters = animator->parameters();
    // Parameter changes spread over a few seconds of play, chosen by the input's own bytes.
    const float values[] = {0, 1, -1, 0.5f, 5};
    // 120 frames of 1/30 second make four seconds of play, with one parameter set every tenth
    // frame, twelve times in all.
    for (int frame = 0; frame < 120; ++frame) {
        if (!parameters.empty() && frame % 10 == 0) {
            // The length of the text shifts the choice. With 3 parameters and 101 bytes, frame 20
            // takes parameter (2 + 101) % 3 = 1 and value index (20 + 101) % 5 = 1, which is 1.
            const auto& p = parameters[(static_cast<size_t>(frame) / 10 + text.size()) % parameters.size()];
            const float v = values[(static_cast<size_t>(frame) + text.size()) % std::size(values)];
            switch (p.type) {
                case engine::AnimatorControllerParameterType::Float:
                    animator->SetFloat(p.name, v);
                    break;
                case engine::AnimatorControllerParameterType::Int:
                    animator->SetInteger(p.name, static_cast<int>(v));
                    break;
                case engine::AnimatorControllerParameterType::Bool:
                    // Maps the number to a flag: 1, 0.5 and 5 set it, 0 and -1 clear it.
                    animator->SetBool(p.name, v > 0);
                    break;
                case engine::AnimatorControllerParameterType::Trigger:
                    animator->SetTrigger(p.name);
                    break;
            }
        }
        const engine::AnimatorController* graph = controller->graph();
        // Halfway through, fades to the last state of the first layer, which the parameters alone
        // might not reach. A controller may come without a graph, layers or states, and back() on
        // an empty list is undefined, hence the guards.
        if (frame == 60 && graph && !graph->layers.empty() && !graph->layers[0].states.empty())
            animator->CrossFade(graph->layers[0].states.back().name, 0.2f, 0);
        engine.Step(1.0 / 30.0);
    }
    // The results are dropped; the queries just have to work on each layer in whatever state the
    // play ended.
    for (int layer = 0; layer < animator->layerCount(); ++layer) {
        (void)animator->GetCurrentAnimatorStateInfo(layer);
        (void)animator->GetCurrentAnimatorClipInfo(layer);
        (void)animator->GetAnimatorTransitionInfo(layer);
    }
    // Starts the animator afresh and steps once more, so a reset after real play is covered as
    // well.
    animator->Rebind();
    engine.Step(1.0 / 30.0);
}

void GeolocationAnswer(std::string_view response) {
    // The parser alone, on what follows the head.
    const size_t head = response.find("\r\n\r\n");
    // Skips the four characters of the blank line. A response without one goes to the parser
    // whole, so inputs with a broken head still exercise it.
    const std::string body(head == std::string_view::npos ? response : response.substr(head + 4));
    OrvikSDK::IPLocApplicableLaw parsed;
    std::string why;
    const bool ok = OrvikSDK::IPGeolocationRequest::ParseAnswer(body, parsed, why);
    // A reason must be given exactly when the parser refuses: success with a reason is as wrong as
    // failure without one.
    Check(ok == why.empty(), "the answer parser's verdict and its reason disagree");

    // The whole exchange, over a local socket.
    Restore restore;
    // Sets the limits for the exchange: three seconds and 4096 bytes. The address in it is a mere
    // filler, since the server's port is known only at run time and goes in through the launch
    // options below.
    OverlayFor("Settings/SDKSettings.json")
        .Use(R"({"type": "SDKSettings", "geolocationServiceUrl": "http://127.0.0.1:1",
                 "geolocationTimeoutSeconds": 3, "geolocationMaxAnswerBytes": 4096})");
    // Declared before the engine, so it is destroyed after it and the socket outlasts anything the
    // engine still has to end. The braces keep the line from being read as a function declaration.
    OneShotServer server{std::string(response)};
    OrvikSDK::SDKLaunchOptions::Current().geoUrl = server.url();
    engine::Engine engine;
    int completions = 0;
    int failures = 0;
    std::string law;
    std::string failure;
    auto* request = engine::GameObject::Create("Geo")->AddComponent<OrvikSDK::IPGeolocationRequest>();
    // Tells later whether the component still exists, which the raw pointer could not.
    engine::Ref<OrvikSDK::IPGeolocationRequest> ref(request);
    request->GeolocateUser(
        [&](const OrvikSDK::IPLocApplicableLaw& answer) {
            ++completions;
            law = answer.law;
        },
        [&](const std::string& error) {
            ++failures;
            failure = error;
        });
    // The worker has the whole answer within its own time limit; frames pass until it reports.
    for (int i = 0; i < 20000 && completions + failures == 0; ++i) {
        engine.Step(1.0 / 60.0);
        // Engine steps cost almost no real time, while the worker needs some. The pauses add up to
        // at least 20000 * 250 microseconds = 5 seconds, beyond the three-second limit set above,
        // so a timeout is still seen as a failure report.
        if (completions + failures == 0) std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    // Two more frames give a wrong second report the chance to show up, and the finished request
    // time to go away before the checks.
    engine.RunFrames(2);
    // Exactly one callback in total: zero means the request hung, two that it answered twice.
    Check(completions + failures == 1, "the geolocation request reported " + std::to_string(completions) +
                                           " successes and " + std::to_string(failures) + " failures");
    Check(failures == 0 || !failure.empty(), "a failed geolocation request gave no reason");
    Check(!ref, "the geolocation request outlived its answer");
    Check(engine::web::WebRequest::pendingCount() == 0, "a web request is still waiting after its answer");
}

void BuildNumberText(std::string_view text) {
    Restore restore;
    OverlayFor("BuildPipeline/buildNumber.txt").Use(text);
    const fs::path saves = ScratchRoot() / "build-saves";
    // Saves from the previous input would carry another build number.
    fs::remove_all(saves);
    engine::Engine engine;
    engine::LogCapture log;
    const BuildVersionData build = LocalStorageSaveService::ReadRunningBuild();
    const std::string number = std::to_string(build.BuildNumber());
    // Zero is accepted for any text, as the result for a file that cannot be used. Otherwise the
    // digits must stand in the file: " 42\n" gives 42 and "42" is found; for "-7" the sign is cut
    // and "7" is looked for.
    Check(build.BuildNumber() == 0 ||
              text.find(number.substr(number[0] == '-' ? 1 : 0)) != std::string_view::npos,
          "the build number " + number + " is not in the file");
    // A logged error must go with the number 0, so a refusal cannot leave a half-read number in
    // use.
    Check(log.Count(engine::LogLevel::Error) == 0 || build.BuildNumber() == 0,
          "a build number that was refused is still used");
    // Saves record the build and read it back.
    LocalStorageSaveService service(saves.string());
    // Comes before Save, so the record is written under the build that was just read.
    service.Initialize(build);
    service.Save(Note{"n"}, "Note");
    std::optional<Note> back;
    // Stays empty if the load never calls back with version data. An empty optional equals no
    // number, so the last check catches that too.
    std::optional<int32_t> recorded;
    Check(service.TryToLoad(
              "Note", back,
              [&](const LocalSaveVersionData& v) { recorded = v.CurrentBuildVersionData().BuildNumber(); }) &&
              back && back->text == "n",
          "a save made under build " + number + " does not load");
    Check(recorded == build.BuildNumber(), "a save does not read back the build " + number);
}

// Shared frame of the configuration targets: the overlay and the engine are made here, so the
// helpers can count on the input being in place and on Engine::Get() having an engine.
void GameConfigText(GameConfig kind, std::string_view text) {
    Restore restore;
    OverlayFor(FileOf(kind)).Use(text);
    engine::Engine engine;
    switch (kind) {
        case GameConfig::LoadingScreenPresets:
            UsePresets();
            break;
        case GameConfig::MaterialSettings:
            UseMaterialSettings();
            break;
        case GameConfig::IdHolder:
            UseIdHolder();
            break;
        case GameConfig::CheatViewConfig:
            UseCheatViewConfig();
            break;
        case GameConfig::InteractionRepository:
            UseInteractionRepository();
            break;
        case GameConfig::TileConfig:
            UseTileConfigs();
            break;
    }
    // Runs for refused inputs too, so whatever a failed load left behind also gets a frame.
    engine.RunFrames(1);
}

std::string GameConfigFile(GameConfig kind) {
    return FileOf(kind);
}

const std::vector<GameConfig>& AllGameConfigs() {
    // Kept by hand: a new kind needs an entry here, a path in FileOf and a case in GameConfigText.
    // The order counts as well, as the configuration suite numbers its seeds by position, from 30
    // for the first kind to 35 for the last; add new kinds at the end.
    static const std::vector<GameConfig> all = {
        GameConfig::LoadingScreenPresets, GameConfig::MaterialSettings,      GameConfig::IdHolder,
        GameConfig::CheatViewConfig,      GameConfig::InteractionRepository, GameConfig::TileConfig};
    return all;
}

// ---- samples ---------------------------------------------------------------------------------

std::vector<std::string> ShippedFiles(const std::string& folder) {
    std::vector<fs::path> files;
    // A folder that is missing or cannot be read ends the walk without an exception, so callers
    // that need files must check for an empty result.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(ShippedRoot() / folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Folders are listed in no fixed order. The mutator picks seeds by index, so without sorting
    // the same seed number could give different inputs on another machine.
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(ReadFile(f));
    return out;
}

std::string ShippedFile(const std::string& file) {
    const fs::path path = ShippedRoot() / file;
    // If the handler returns, reading goes on and gives an empty text.
    if (!fs::is_regular_file(path)) Fail("the shipped file " + file + " is missing");
    return ReadFile(path);
}

std::string SampleConsentFile() {
    // Keys and values are parallel lists: Analytics goes with true, Ads with false. Mutations can
    // leave them with different lengths.
    return R"({"applicableLaw":"GDPR","consentStatus":"OPTIN","keys":["Analytics","Ads"],"values":[true,false]})";
}

std::string SampleWindowList() {
    // The entries cover both values of LoadOnStart and a type that is null.
    return R"([{"Name":"UpgradeBuildPopup","Type":"Brimvale.UpgradeBuildPopup","LoadOnStart":true},
  {"Name":"StatisticsPopup","Type":"Brimvale.StatisticsPopup","LoadOnStart":false},
  {"Name":"Shade","Type":null,"LoadOnStart":true}])";
}

std::string SampleGeolocationAnswer() {
    // The length 15 counts the body {"law": "GDPR"} exactly and must be changed along with it, or
    // the unmutated seed is no longer a well-formed answer.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 15\r\n\r\n{\"law\": "
           "\"GDPR\"}";
}

}  // namespace robust
