// The registry's list switch held on while a slide list is filled: on inside, off again however
// the filling ends.
#include "reports/TitlesRefreshingOn.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(TitlesRefreshingOn, IsOnWhileHeldAndOffAfterwardsEvenWhenTheWorkThrows)
{
    PresentationRegistry registry;
    {
        const TitlesRefreshingOn refreshing(registry);
        EXPECT_TRUE(registry.TitlesRefreshing);
    }
    EXPECT_FALSE(registry.TitlesRefreshing);

    EXPECT_THROW(
        {
            const TitlesRefreshingOn refreshing(registry);
            throw std::runtime_error("the filling failed");
        },
        std::runtime_error);
    EXPECT_FALSE(registry.TitlesRefreshing);
}
