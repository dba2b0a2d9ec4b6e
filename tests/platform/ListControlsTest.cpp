// A key typed into a list or a grid chooses no row by the text the row starts with: the
// programs' lists give a typed key no such meaning (typing "1" in the chime register loaded
// channel 10).
#include "platform/ListControls.h"
#include "platform/SpreadGrid.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QStringList kRows{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("2")};

TEST(ListControls, ATypedKeyChoosesNoRowByItsText)
{
    const std::function<std::unique_ptr<QAbstractItemView>()> views[] = {
        [] {
            auto grid = std::make_unique<SpreadGrid>();
            grid->setMaxCols(1);
            grid->setMaxRows(static_cast<int>(kRows.size()));
            grid->setOperationMode(SpreadGrid::OpSingleSelect);
            for (int row = 1; row <= kRows.size(); ++row)
                grid->SetText(1, row, kRows[row - 1]);
            return grid;
        },
        [] {
            auto list = std::make_unique<ListBox>();
            list->addItems(kRows);
            return list;
        },
        [] {
            auto list = std::make_unique<ListView>();
            for (const QString &text : kRows)
                new QTreeWidgetItem(list.get(), {text});
            return list;
        },
    };
    for (const auto &make : views) {
        const std::unique_ptr<QAbstractItemView> view = make();
        SCOPED_TRACE(view->metaObject()->className());
        view->show();
        view->setCurrentIndex(view->model()->index(0, 0));
        for (const char key : {'2', '1'}) {
            QTest::keyClick(view.get(), key);
            EXPECT_EQ(view->currentIndex().row(), 0) << key;
        }
    }
}

} // namespace
