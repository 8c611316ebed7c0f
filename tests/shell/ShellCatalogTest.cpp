// The shell's own texts and messages are all in the catalog (the sources name them through constants,
// which the catalog coverage scan does not see).
#include "MessageCatalog.h"

#include <gtest/gtest.h>

TEST(ShellCatalog, EveryTextAndMessageOfTheShellExists)
{
    const MessageCatalog catalog = MessageCatalog::builtIn();
    for (int n = 2301; n <= 2310; ++n)
        EXPECT_TRUE(catalog.findMessage(MessageCatalog::ApplicationModule, n).has_value()) << "message " << n;
    for (int n :
         {2300, 2301, 2302, 2303, 2304, 2305, 2306, 2307, 2308, 2309, 2310, 2311, 2312, 2313, 2314, 2315,
          2316, 2317, 2319, 2320, 2321, 2322, 2323, 2324, 2325, 2326, 2327, 2328, 2329, 2332, 2333})
        EXPECT_TRUE(catalog.findText(MessageCatalog::ApplicationModule, 23, n).has_value())
            << "text 23." << n;
    for (int n :
         {1, 2, 3, 4, 5, 6, 8, 28, 61, 70, 71, 80, 81, 82, 83, 84, 85, 86, 87, 100, 107, 108, 113, 130})
        EXPECT_TRUE(catalog.findText(MessageCatalog::ApplicationModule, 10, n).has_value())
            << "text 10." << n;
}
