// The numeric helper of the shared collection library: the larger and smaller of two numbers,
// whether a whole number is even, and the factorial. Known under both names CoreNumeric and
// CoreMath; the operations are static, so the class itself is the one global instance.
#pragma once

#include <concepts>
#include <type_traits>

namespace CoreNumericDetail {
// Mixing a signed and an unsigned whole number would compare -1 as a huge unsigned value.
template <class A, class B>
concept Comparable = std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !(
    std::is_integral_v<A> && std::is_integral_v<B> && std::is_signed_v<A> != std::is_signed_v<B>);
} // namespace CoreNumericDetail

class CoreNumeric {
public:
    // Of two numbers, in their common type (Max(2, 3.5) is 3.5); a signed and an unsigned whole
    // number do not mix.
    template <class A, class B>
    requires CoreNumericDetail::Comparable<A, B>
    static constexpr std::common_type_t<A, B> Max(A a, B b)
    {
        using T = std::common_type_t<A, B>;
        return T(a) < T(b) ? T(b) : T(a);
    }
    template <class A, class B>
    requires CoreNumericDetail::Comparable<A, B>
    static constexpr std::common_type_t<A, B> Min(A a, B b)
    {
        using T = std::common_type_t<A, B>;
        return T(b) < T(a) ? T(b) : T(a);
    }

    template <std::integral T> static constexpr bool IsEven(T n) { return n % 2 == 0; }

    // n! as a double for n from 0 to 170; a negative n throws AppError(5) and an n whose
    // factorial exceeds the double range (171 and above) throws AppError(6).
    static double factorial(int n);
};

using CoreMath = CoreNumeric;
