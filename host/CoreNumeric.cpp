#include "host/CoreNumeric.h"

#include "host/AppError.h"
#include "host/Runtime.h"

double CoreNumeric::factorial(int n)
{
    // 170! is the largest factorial below the double maximum.
    constexpr int kLargest = 170;
    if (n < 0)
        throw AppError(Rt::ErrInvalidCall);
    if (n > kLargest)
        throw AppError(Rt::ErrOverflow);
    double r = 1.0;
    for (int i = 2; i <= n; ++i)
        r *= i;
    return r;
}
