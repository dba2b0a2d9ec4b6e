/*
 * A form counts as loaded from construction until deletion, even if never shown.
 */
#include "core/FormLoaded.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(FormLoaded, FollowsTheLifeOfTheForm)
{
    EXPECT_FALSE(gfnfIsFormLoaded(nullptr));
    auto *form = new QWidget;
    EXPECT_TRUE(gfnfIsFormLoaded(form));
    delete form;
    EXPECT_FALSE(gfnfIsFormLoaded(form));
}
