/*
 * Records drawing as data and hands it on for execution. Each recording method of CommandBuffer
 * appends one Command and draws nothing; ScriptableRenderContext later gives the whole list to the
 * backend and, if a capture is set, stores a copy. Lists are borrowed from a process-wide pool in
 * the order Get, record, execute, Release, and Release empties the list, so execution has to come
 * first. The device capabilities at the end are process-wide state as well.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"

namespace engine {

// The returned reference points into _commands and is valid only until the next Add, which may
// move the storage. Callers fill it in at once; fields they leave alone keep the defaults of
// Command.
Command& CommandBuffer::Add(CommandType type) {
    // clear() keeps the capacity, so a steady frame reuses the storage.
    Command& c = _commands.emplace_back();
    c.type = type;
    return c;
}

// Copies the block's values into the list, so the caller may change or reuse the block once the
// draw is recorded. The result is the index PropsOf looks up, or -1 without a block.
int CommandBuffer::Snapshot(const MaterialPropertyBlock* props) {
    if (!props) return -1;
    // Slots from earlier recordings are reused before new ones are added. With three slots stored
    // and the count back at 0, the next three blocks overwrite slots 0 to 2 and a fourth appends.
    if (_snapshotsUsed == _snapshots.size()) _snapshots.emplace_back();
    ShaderProperties& s = _snapshots[_snapshotsUsed];
    // A reused slot still holds its previous values; without this, properties missing from the new
    // block would carry over.
    s.Clear();
    for (const auto& [id, v] : props->floats()) s.SetFloat(id, v);
    for (const auto& [id, v] : props->vectors()) s.SetVector(id, v);
    for (const auto& [id, v] : props->textures()) s.SetTexture(id, v);
    for (const auto& [id, v] : props->floatArrays()) s.SetFloatArray(id, v);
    return static_cast<int>(_snapshotsUsed++);
}

void CommandBuffer::Clear() {
    _commands.clear();
    // Only the count is reset; the slots stay for reuse. The list's name is kept as well.
    _snapshotsUsed = 0;
}

void CommandBuffer::GetTemporaryRT(int nameId, const RenderTextureDescriptor& desc, FilterMode filter) {
    Command& c = Add(CommandType::GetTemporaryRT);
    c.nameId = nameId;
    c.descriptor = desc;
    c.filter = filter;
}
void CommandBuffer::ReleaseTemporaryRT(int nameId) {
    Add(CommandType::ReleaseTemporaryRT).nameId = nameId;
}

void CommandBuffer::SetRenderTarget(RenderTargetIdentifier color, RenderBufferLoadAction colorLoad,
                                    RenderBufferStoreAction colorStore, int depthSlice) {
    // The depth field keeps its default kind, None, which tells this form apart from the one that
    // names a depth target.
    Command& c = Add(CommandType::SetRenderTarget);
    c.color = color;
    c.colorLoad = colorLoad;
    c.colorStore = colorStore;
    c.depthSlice = depthSlice;
}

void CommandBuffer::SetRenderTarget(RenderTargetIdentifier color, RenderBufferLoadAction colorLoad,
                                    RenderBufferStoreAction colorStore, RenderTargetIdentifier depth,
                                    RenderBufferLoadAction depthLoad, RenderBufferStoreAction depthStore,
                                    int depthSlice) {
    Command& c = Add(CommandType::SetRenderTarget);
    c.color = color;
    c.colorLoad = colorLoad;
    c.colorStore = colorStore;
    c.depth = depth;
    c.depthLoad = depthLoad;
    c.depthStore = depthStore;
    c.depthSlice = depthSlice;
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color color) {
    Command& c = Add(CommandType::ClearRenderTarget);
    c.clearDepth = clearDepth;
    c.clearColorBuffer = clearColor;
    c.clearColor = color;
}

void CommandBuffer::SetGlobalFloat(int nameId, float v) {
    Command& c = Add(CommandType::SetGlobalFloat);
    c.nameId = nameId;
    c.value = v;
}
void CommandBuffer::SetGlobalVector(int nameId, Vector4 v) {
    Command& c = Add(CommandType::SetGlobalVector);
    c.nameId = nameId;
    c.vector = v;
}
void CommandBuffer::SetGlobalFloatArray(int nameId, const std::vector<float>& values) {
    Command& c = Add(CommandType::SetGlobalFloatArray);
    c.nameId = nameId;
    // Only the address is stored, so the vector must stay alive and in place until the list has
    // run, and changes made before then show through.
    c.array = &values;
}
void CommandBuffer::SetGlobalTexture(int nameId, std::shared_ptr<Texture2D> t) {
    Command& c = Add(CommandType::SetGlobalTexture);
    c.nameId = nameId;
    // The list shares ownership, so the texture lives at least until the list is cleared.
    c.texture = std::move(t);
}
void CommandBuffer::SetGlobalTexture(int nameId, RenderTargetIdentifier target) {
    Command& c = Add(CommandType::SetGlobalTextureFromTarget);
    c.nameId = nameId;
    c.color = target;
}
void CommandBuffer::DrawRenderer(Renderer* renderer, const Material* material, int subMesh, int pass) {
    // Renderer and material are plain pointers that the list does not own; both have to outlive
    // its execution.
    Command& c = Add(CommandType::DrawRenderer);
    c.renderer = renderer;
    c.material = material;
    c.subMesh = subMesh;
    c.pass = pass;
}
void CommandBuffer::DrawMesh(const Mesh* mesh, const Matrix4& matrix, const Material* material, int subMesh,
                             int pass, const MaterialPropertyBlock* props) {
    Command& c = Add(CommandType::DrawMesh);
    c.mesh = mesh;
    c.matrix = matrix;
    c.material = material;
    c.subMesh = subMesh;
    c.pass = pass;
    // Snapshot grows a different vector than Add does, so c is still valid here.
    c.props = Snapshot(props);
}
void CommandBuffer::DrawProcedural(const Matrix4& matrix, const Material* material, int pass, int vertexCount,
                                   const MaterialPropertyBlock* props) {
    // No mesh is set; the command carries just a vertex count.
    Command& c = Add(CommandType::DrawProcedural);
    c.matrix = matrix;
    c.material = material;
    c.pass = pass;
    c.vertexCount = vertexCount;
    c.props = Snapshot(props);
}
void CommandBuffer::EnableScissorRect(Rect pixels) {
    Add(CommandType::EnableScissorRect).rect = pixels;
}
void CommandBuffer::DisableScissorRect() {
    Add(CommandType::DisableScissorRect);
}
void CommandBuffer::BeginSample(const std::string& name) {
    Add(CommandType::BeginSample).sample = name;
}
void CommandBuffer::EndSample(const std::string& name) {
    Add(CommandType::EndSample).sample = name;
}

namespace {
// The vector all owns the lists, while free borrows pointers to those not in use. Each list has
// its own allocation, so those pointers hold when all grows. Lists are kept until the program
// ends.
struct Pool {
    std::vector<std::unique_ptr<CommandBuffer>> all;
    std::vector<CommandBuffer*> free;
    int created = 0;
};
Pool& ThePool() {
    static Pool p;
    return p;
}
}  // namespace

CommandBuffer* CommandBufferPool::Get(const std::string& name) {
    Pool& p = ThePool();
    CommandBuffer* cmd;
    if (p.free.empty()) {
        p.all.push_back(std::make_unique<CommandBuffer>());
        ++p.created;
        cmd = p.all.back().get();
    } else {
        // The list released last is handed out first.
        cmd = p.free.back();
        p.free.pop_back();
    }
    cmd->name = name;
    cmd->Clear();
    return cmd;
}

void CommandBufferPool::Release(CommandBuffer* cmd) {
    if (!cmd) return;
    // Clearing on release, not only on the next Get, drops the texture references while the list
    // lies idle.
    cmd->Clear();
    auto& free = ThePool().free;
    // A second release of the same list is ignored; otherwise two later Get calls would return the
    // same list to different users.
    if (std::find(free.begin(), free.end(), cmd) == free.end()) free.push_back(cmd);
}

int CommandBufferPool::createdCount() {
    return ThePool().created;
}

void ScriptableRenderContext::ExecuteCommandBuffer(CommandBuffer& cmd) {
    if (_backend) _backend->Execute(cmd);
    // The capture takes a full copy with its property snapshots, so it stays readable after the
    // pooled list is cleared. Meshes, materials and arrays are still shared by pointer.
    if (_capture) _capture->push_back(cmd);
}

// Passes stay in the order they were enqueued, with no sorting by renderPassEvent here. The
// pointer is not owned and has to stay valid until Reset; null is ignored.
void ScriptableRenderer::EnqueuePass(ScriptableRenderPass* pass) {
    if (pass) _passes.push_back(pass);
}

namespace {
// These values are the answers until SetGraphicsCaps or SetDeviceModel replaces them.
struct Caps {
    int shaderLevel = 45;
    bool instancing = true;
    std::string model = "Desktop";
};
Caps& TheCaps() {
    static Caps c;
    return c;
}
}  // namespace

int SystemInfo::graphicsShaderLevel() {
    return TheCaps().shaderLevel;
}
bool SystemInfo::supportsInstancing() {
    return TheCaps().instancing;
}
std::string SystemInfo::deviceModel() {
    return TheCaps().model;
}
void SystemInfo::SetGraphicsCaps(int shaderLevel, bool instancing) {
    TheCaps().shaderLevel = shaderLevel;
    TheCaps().instancing = instancing;
}
void SystemInfo::SetDeviceModel(std::string model) {
    TheCaps().model = std::move(model);
}

}  // namespace engine
