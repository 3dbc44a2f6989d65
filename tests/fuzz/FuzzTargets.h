#pragma once
// The readers that take outside bytes — files of a content pack, texts in a save — each as one function
// from bytes to "handled". libFuzzer drives them (`make fuzz`, one program per target) and the regression
// test replays every input kept under tests/fuzz/data/<target>/, so an input that once found a fault is
// run by every build. A target returns normally for any input it can judge; a fault crashes (the
// sanitizers) or trips a check of the target's own (a value that does not read back as it was written).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

struct Named {
    const char* name;
    Target run;
};

// Every target, by the name of its corpus folder and its fuzz program (fuzz_<name>).
const std::vector<Named>& Targets();
Target Find(const std::string& name);

} // namespace fuzz
