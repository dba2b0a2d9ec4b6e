// Enter, Esc and Tab on the adapter tool's forms, as the operator meets them with the keyboard:
// one table of the forms that name a default or a cancel button, forms that give those keys no
// rule, and forms with an Enter rule of their own, each also walked with Tab and Shift+Tab as it
// opens (tests/support/FormKeysCheck.h says what is checked).
#include "link/IPAddressTextBox.h"
#include "qztool/adapters/frmMonitorQZ.h"
#include "qztool/adapters/frmSetPrinter.h"
#include "qztool/shell/frmSetOption.h"
#include "tests/qztool/adapters/QzSettingFixture.h"
#include "tests/support/FormKeysCheck.h"

#include <array>
#include <functional>

namespace {

struct KeyRow {
    std::function<QWidget *()> open;   // the form as its opener makes it, not yet shown
    ExpectedKeys keys;
};

using QzFormKeysTest = QzSettingFixture;

// The list editor with every address box holding a good address, as the walk through its
// controls leaves each box in turn and a box checks its address as it is left.
QWidget *listEditorWithAddresses()
{
    frmSettingQZ *form = frmSettingQZ::open(mmFile);
    const std::pair<IPAddressTextBox *, std::array<int, 4>> addresses[] = {
        {form->txtIpAddress, {192, 168, 1, 10}},
        {form->txtSubnet, {255, 255, 255, 0}},
        {form->txtGateway, {192, 168, 1, 1}},
        {form->txtX740Addr, {192, 168, 1, 2}},
    };
    for (const auto &[box, octets] : addresses)
        for (int n = 1; n <= 4; ++n)
            box->setIpAddress(n, octets[n - 1]);
    return form;
}

TEST_F(QzFormKeysTest, EnterEscAndTabGoWhereTheFormSays)
{
    const std::vector<KeyRow> rows{
        // Forms that name their buttons.
        {[] { return frmVersion::load(); }, {"cmdOK", "cmdOK"}},
        {[] { return frmSetOption::load(); }, {"cmdEntry", nullptr}},
        {[] { return frmSettingNew::load(); }, {"cmdOk", "cmdCancel"}},
        {[] { return qz::frmSetPrinter::load(); }, {.defaultButton = "cmdPrint", .ownEnterBox = "txtWidthLine"}},
        // A form that gives Enter and Esc nothing to do but press a focused button.
        {[] { return frmMonitorQZ::load(); }, {}},
        // Forms whose Enter moves the focus by their own table; the list editor's takes every
        // Enter, a focused button's too.
        {[] { return frmSettingQVR::load(); }, {.ownEnterRule = true}},
        {listEditorWithAddresses, {.ownEnterRule = true, .everyEnter = true}},
    };
    for (const KeyRow &row : rows) {
        QWidget *form = row.open();
        expectTabWalk(form);
        expectFormKeys(form, row.keys);
        delete form;
    }
    // Last, as its buttons do nothing once checked.
    expectFormKeys(frmMain::loaded(), {nullptr, "cmdEnd"});
}

} // namespace
