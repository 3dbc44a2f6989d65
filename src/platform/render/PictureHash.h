#pragma once
// FNV-1a over the bytes of what a picture is made of, so that a frame or a
// cached layer can tell whether drawing again would change anything.
#include <cstddef>
#include <cstdint>

struct PictureHash {
    std::uint64_t value = 1469598103934665603ull;
    void Add(const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            value = (value ^ b[i]) * 1099511628211ull;
    }
    template <class T> void Add(const T& v) { Add(&v, sizeof(T)); }
};
