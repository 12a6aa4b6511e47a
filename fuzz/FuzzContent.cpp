// libFuzzer entry point: one content file through the template reader and every JSON asset reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/ContentProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kelvora_fuzz::ContentProbe probe(KELVORA_ASSET_DIR);
    probe.probe(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
