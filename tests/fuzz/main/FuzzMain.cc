// The entry point of one fuzz program: KERF_FUZZ_TARGET names its target (see FuzzTargets.h). Built
// only by `make fuzz` (clang with libFuzzer); kept out of the test folder's glob by its extension.
#include "../FuzzTargets.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Target target = fuzz::Find(KERF_FUZZ_TARGET);
    if (!target) std::abort();
    return target(data, size);
}
