#pragma once
// The names of an enum's values, read off the compiler's own spelling of each
// value, so that the enum's declaration is the only list of them: a value
// added, renamed or moved cannot leave a parallel name array behind. Content,
// stored keys and the analytics strings all spell values this way.
//
// The enum's values must run without a gap from the first named one (between
// kEnumScanFirst and kEnumScanLast), which a static_assert checks, and its
// type must hold every number scanned: a scoped enum, or one with a fixed
// underlying type.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace enum_names {

inline constexpr int kEnumScanFirst = -8;
inline constexpr int kEnumScanLast = 63;

// "Home" from the signature of ValueName<UIState, UIState::Home>(); empty for a
// value the enum does not name, which both compilers print as a cast.
template <class E, E V> constexpr std::string_view ValueName() {
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::size_t marker = signature.rfind("V = ");
    static_assert(marker != std::string_view::npos, "unknown compiler signature");
    constexpr std::string_view rest = signature.substr(marker + 4);
    constexpr std::string_view value = rest.substr(0, rest.find_first_of("];"));
    // Clang spells a value of an enum in an anonymous namespace "(anonymous namespace)::E::V".
    if constexpr (value.empty() || (value.front() == '(' && !value.starts_with("(anonymous namespace)")))
        return {};
    else {
        constexpr std::size_t scope = value.rfind("::");
        return scope == std::string_view::npos ? value : value.substr(scope + 2);
    }
}

// A name as a zero-terminated string with static storage, for the content
// reader's `const char*` lists.
template <class E, E V> struct StoredName {
    static constexpr std::string_view view = ValueName<E, V>();
    static constexpr auto chars = [] {
        std::array<char, view.size() + 1> text{};
        for (std::size_t i = 0; i < view.size(); ++i)
            text[i] = view[i];
        return text;
    }();
};

using Scan = std::make_integer_sequence<int, kEnumScanLast - kEnumScanFirst + 1>;

template <class E, int... I>
constexpr std::array<bool, sizeof...(I)> NamedValues(std::integer_sequence<int, I...>) {
    return {!ValueName<E, static_cast<E>(kEnumScanFirst + I)>().empty()...};
}

// Which numbers of the scanned range E names.
template <class E> inline constexpr auto kNamed = NamedValues<E>(Scan{});

template <class E> constexpr int FirstNamed() {
    for (std::size_t i = 0; i < kNamed<E>.size(); ++i)
        if (kNamed<E>[i]) return kEnumScanFirst + static_cast<int>(i);
    return kEnumScanLast + 1;
}

template <class E> constexpr int RunFrom(int first) {
    int count = 0;
    for (auto i = static_cast<std::size_t>(first - kEnumScanFirst); i < kNamed<E>.size() && kNamed<E>[i]; ++i)
        ++count;
    return count;
}

template <class E> constexpr int NamedCount() {
    int count = 0;
    for (bool named : kNamed<E>)
        count += named ? 1 : 0;
    return count;
}

template <class E, int First, int... I> constexpr auto NameArray(std::integer_sequence<int, I...>) {
    return std::array<const char*, sizeof...(I)>{StoredName<E, static_cast<E>(First + I)>::chars.data()...};
}

} // namespace enum_names

// The first value of E, as its number.
template <class E>
requires std::is_enum_v<E>
inline constexpr int kEnumFirst = enum_names::FirstNamed<E>();

// Every name of E; kEnumNames<E>[i] names the value kEnumFirst<E> + i.
template <class E>
requires std::is_enum_v<E>
inline constexpr auto kEnumNames = [] {
    constexpr int first = kEnumFirst<E>;
    static_assert(first <= enum_names::kEnumScanLast, "the enum names no value in the scanned range");
    constexpr int count = enum_names::RunFrom<E>(first);
    static_assert(count == enum_names::NamedCount<E>(), "the enum's values have a gap");
    return enum_names::NameArray<E, first>(std::make_integer_sequence<int, count>{});
}();

// The name of `value`, or `fallback` for a number the enum does not name.
template <class E>
requires std::is_enum_v<E>
constexpr const char* EnumName(E value, const char* fallback = "?") {
    const int i = static_cast<int>(value) - kEnumFirst<E>;
    return i >= 0 && i < static_cast<int>(kEnumNames<E>.size()) ? kEnumNames<E>[static_cast<std::size_t>(i)]
                                                                : fallback;
}

// The value that `name` spells, if any.
template <class E>
requires std::is_enum_v<E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (std::size_t i = 0; i < kEnumNames<E>.size(); ++i)
        if (name == kEnumNames<E>[i]) return static_cast<E>(kEnumFirst<E> + static_cast<int>(i));
    return std::nullopt;
}
