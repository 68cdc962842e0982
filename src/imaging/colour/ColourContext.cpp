#include "imaging/colour/ColourContext.h"

#include <lcms2.h>
#include <lcms2_plugin.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace velquo {

namespace {

thread_local int64_t bytesOfThisThread = 0;

// Little CMS's own allocator refuses single blocks beyond this; so does this one.
constexpr cmsUInt32Number MaxBlockBytes = 512u << 20;

// Each block carries its size in front of it, in a slot that keeps the block's alignment.
union BlockHeader {
    std::max_align_t Alignment;
    size_t Size;
};

void* CountedMalloc(cmsContext, cmsUInt32Number size) {
    if (size > MaxBlockBytes) return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (header == nullptr) return nullptr;
    header->Size = size;
    bytesOfThisThread += size;
    return header + 1;
}

void CountedFree(cmsContext, void* block) {
    if (block == nullptr) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    bytesOfThisThread -= static_cast<int64_t>(header->Size);
    std::free(header);
}

void* CountedRealloc(cmsContext context, void* block, cmsUInt32Number size) {
    if (block == nullptr) return CountedMalloc(context, size);
    if (size > MaxBlockBytes) return nullptr;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    const size_t oldSize = header->Size;
    auto* moved = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + size));
    if (moved == nullptr) return nullptr;
    moved->Size = size;
    bytesOfThisThread += static_cast<int64_t>(size) - static_cast<int64_t>(oldSize);
    return moved + 1;
}

}  // namespace

void* ColourContext() {
    static cmsPluginMemHandler counted = [] {
        cmsPluginMemHandler plugin;
        std::memset(&plugin, 0, sizeof plugin);
        plugin.base.Magic = cmsPluginMagicNumber;
        plugin.base.ExpectedVersion = 2000;
        plugin.base.Type = cmsPluginMemHandlerSig;
        plugin.MallocPtr = CountedMalloc;
        plugin.FreePtr = CountedFree;
        plugin.ReallocPtr = CountedRealloc;
        return plugin;
    }();
    static const cmsContext context = [] {
        cmsContext made = cmsCreateContext(&counted, nullptr);
        cmsSetLogErrorHandlerTHR(made, nullptr);
        return made;
    }();
    return context;
}

int64_t ColourBytesOfThisThread() {
    return bytesOfThisThread;
}

}  // namespace velquo
