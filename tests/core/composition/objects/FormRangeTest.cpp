// Forms on a page: the run of objects a reset button resets.
#include "core/composition/objects/FormRange.h"
#include "core/model/ObjectKind.h"

#include <gtest/gtest.h>

#include <vector>

namespace quor {
namespace {

constexpr int F = inizioForm;   // form start
constexpr int E = inputStat;    // input
constexpr int B = bottoneCGI;   // button
constexpr int P = immagineNew;  // a picture among them

struct FormCase {
    const char* name;
    std::vector<int> kinds;
    int position;
    int first;
    int last;
};

class Forms : public ::testing::TestWithParam<FormCase> {};

TEST_P(Forms, RunFromTheNearestStartToBeforeTheNextOne)
{
    const FormCase& c = GetParam();
    const FormRange r = FormOf(c.kinds, c.position);
    EXPECT_EQ(r.first, c.first) << c.name;
    EXPECT_EQ(r.last, c.last) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Forms,
    ::testing::Values(
        // A reset button in the second of two forms: only objects 4..6.
        FormCase{"second of two forms", {F, E, E, B, F, E, B}, 6, 4, 6},
        FormCase{"first of two forms", {F, E, E, B, F, E, B}, 3, 0, 3},
        FormCase{"no form start: the whole page", {P, E, B, E}, 2, 0, 3},
        FormCase{"objects before the first start form their own run", {E, B, F, E}, 1, 0, 1},
        FormCase{"a start marker belongs to the form it opens", {E, F, E}, 1, 1, 2},
        FormCase{"last object of the page", {F, E, F, E, B}, 4, 2, 4}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Forms, PositionsThatNameNoObjectGiveAnEmptyRange)
{
    const std::vector<int> kinds{F, E};
    for (int position : {-1, 2, 100}) {
        const FormRange r = FormOf(kinds, position);
        EXPECT_FALSE(r.Contains(0)) << position;
        EXPECT_FALSE(r.Contains(1)) << position;
    }
    EXPECT_FALSE(FormOf({}, 0).Contains(0));
}

} // namespace
} // namespace quor
