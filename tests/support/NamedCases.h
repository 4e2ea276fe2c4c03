// Tables of test cases that carry their own names. A case derives from
// NamedCase, its name the first thing in its braces:
//
//     struct StepCase : test::NamedCase { bool disks; int steps; };
//     INSTANTIATE_TEST_SUITE_P(Steps, Step, ::testing::Values(StepCase{"Up", true, 1}, ...), test::CaseName);
//
// GoogleTest then prints the case as its name, and CaseName gives the
// generated test the same name. A case whose name follows from its other
// fields gets it from a function that builds the case.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace hanoi::test {

struct NamedCase {
    // Letters, digits and underscores only, as GoogleTest's names are.
    std::string name;
};

// A parameter that is yes or no, with a name for each:
// ::testing::Values(Flag{"Light", false}, Flag{"Dark", true}). It reads as
// its bool.
struct Flag : NamedCase {
    bool on;
    constexpr operator bool() const { return on; }
};

// Found for every case derived from NamedCase, and preferred to GoogleTest's
// own printer, which is a template for every type too: failure messages and
// the test list show the case by its name.
template <std::derived_from<NamedCase> Case>
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// An enumerator of these tests' own (such as Repeats) is shown by the
// NameOf beside its enumeration.
template <typename Value>
    requires std::is_enum_v<Value> && requires(const Value &v) { NameOf(v); }
void PrintTo(const Value &value, std::ostream *os)
{
    *os << NameOf(value);
}

// The name of a parameter: a case's name (or any `name` field); a number's
// digits; what NameOf gives for a value of its type (an enumerator); for the
// tuple of a Combine, the names of its parts joined by "_".
template <typename T>
std::string NameOfCase(const T &value)
{
    if constexpr (requires { std::string(value.name); })
        return std::string(value.name);
    else if constexpr (std::integral<T>)
        return std::to_string(value);
    else if constexpr (requires { NameOf(value); })
        return std::string(NameOf(value));
    else
        return std::apply(
            [](const auto &first, const auto &...rest) { return (NameOfCase(first) + ... + ("_" + NameOfCase(rest))); },
            value);
}

// The name generator for INSTANTIATE_TEST_SUITE_P.
inline constexpr auto CaseName = [](const auto &info) { return NameOfCase(info.param); };

} // namespace hanoi::test
