/*
 * Tests the combo box's recent-choices section, its delayed search, its key handling, style
 * switching and item painting. The box is driven through QTest keys, direct index changes and
 * CloseUp, while ScriptedServices supplies the tick count and counts beeps. The fixture fills five
 * font names with nothing selected. Elapse advances the scripted tick and runs the default
 * controller's timer pool, so delayed actions fire exactly when a test wants them. Recent entries
 * sit as copies at the top of the list, so the counts and indices below include them.
 */
#include "controls/FclComboBox.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/FclController.h"
#include "support/ScriptedServices.h"

namespace {

struct ComboFixture : ::testing::Test {
    ScriptedServices services;
    TFclComboBox box;

    void SetUp() override
    {
        box.addItems({"Arial", "Courier", "Courier New", "Times", "Verdana"});
        // Starts with no selection, so the text is empty and no item is recent yet.
        box.setCurrentIndex(-1);
        // Elapse adds to this scripted clock before each timer-pool run.
        services.tick = 1000;
    }
    // Returns at most count() texts, so asking past the end yields fewer.
    std::vector<std::string> Items(int n) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < n && i < box.count(); ++i)
            out.push_back(box.itemText(i).toStdString());
        return out;
    }
    // The user picks the ordinary item of that text from the open list.
    void Choose(const QString& text)
    {
        // findText with MatchFixedString ignores case, but the loop compares exactly and starts at
        // RecentCount(), so the ordinary item is picked, never its recent copy; for "ARIAL" it
        // finds the added item, not "Arial".
        box.setCurrentIndex(box.findText(text, Qt::MatchFixedString) == -1
                                ? -1
                                : [&] {
                                      for (int i = box.RecentCount(); i < box.count(); ++i)
                                          if (box.itemText(i) == text)
                                              return i;
                                      return -1;
                                  }());
        // CloseUp finishes the pick as closing the open list would; the recent entries and the
        // event counts the tests check follow from it.
        box.CloseUp();
    }
    void Elapse(std::uint32_t ms)
    {
        services.tick += ms;
        // DoTimer compares the triggers with the advanced tick, so any delayed search now due runs
        // here.
        DefaultControllerInstance()->TimerPool().DoTimer();
    }
};

}  // namespace

TEST_F(ComboFixture, TheRecentSectionKeepsTheLastThreeChoicesMostRecentFirst)
{
    int selectionChanges = 0, clicks = 0;
    box.SetOnSelectionChange([&](void*) { ++selectionChanges; });
    box.SetOnClick([&](void*) { ++clicks; });
    for (const char* name : {"Arial", "Courier", "Times", "Verdana"})
        Choose(name);
    EXPECT_EQ(box.RecentCount(), 3);
    // Four choices keep only the last three, newest first; 5 ordinary + 3 recent = 8 items, and
    // the ordinary Verdana sits at 3 + 4 = 7.
    EXPECT_EQ(Items(3), (std::vector<std::string>{"Verdana", "Times", "Courier"}));
    EXPECT_EQ(box.count(), 8);
    EXPECT_EQ(box.ItemIndex(), 7);  // the ordinary Verdana, not its copy at the top
    EXPECT_EQ(box.Text().toStdString(), "Verdana");
    EXPECT_EQ(selectionChanges, 4);
    EXPECT_EQ(clicks, 4);

    Choose("Courier");
    // Choosing a recent text again moves it to the front, so the count stays 8.
    EXPECT_EQ(Items(3), (std::vector<std::string>{"Courier", "Verdana", "Times"}));
    EXPECT_EQ(box.count(), 8);
    EXPECT_EQ(box.itemText(box.ItemIndex()).toStdString(), "Courier");
    EXPECT_GE(box.ItemIndex(), 3);

    box.ClearRecentItems();
    // Clearing empties the whole list, ordinary items included, and the text.
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.Text().toStdString(), "");
    EXPECT_EQ(box.RecentCount(), 0);
}

// Recent items are compared without regard to case: a choice of "ARIAL" after "Arial"
// replaces that entry instead of adding a second.
TEST_F(ComboFixture, TextsThatDifferOnlyInCaseAreOneRecentItem)
{
    box.addItem("ARIAL");
    for (const char* name : {"Arial", "Courier", "ARIAL"})
        Choose(name);
    EXPECT_EQ(box.RecentCount(), 2);
    EXPECT_EQ(Items(2), (std::vector<std::string>{"ARIAL", "Courier"}));
    // Six ordinary items (the five plus "ARIAL") and two recent ones.
    EXPECT_EQ(box.count(), 6 + 2);
}

TEST_F(ComboFixture, WithoutARecentSectionChoosingAddsNothing)
{
    box.SetStyle(TFclComboStyle::ocsDropDownList);
    box.SetAutoSearch(false);
    // A recent count of 0 turns the section off, so the list keeps its five items.
    box.SetMRUListCount(0);
    Choose("Times");
    Choose("Arial");
    EXPECT_EQ(box.count(), 5);
    EXPECT_EQ(box.Text().toStdString(), "Arial");
    box.ClearRecentItems();
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.Text().toStdString(), "");
}

TEST_F(ComboFixture, TheDelayedSearchCompletesTheTypedTextOnceAfterTheLastKey)
{
    QTest::keyClicks(&box, "co");
    ASSERT_EQ(box.Text().toStdString(), "co");
    EXPECT_EQ(DefaultControllerInstance()->TimerPool().Triggers().size(), 1u);
    // Typing at tick 1000 sets one trigger; after 300 ms nothing is completed, and the next key
    // restarts the wait. Completion comes 550 ms after "u" but not 300 ms after it, so the delay
    // lies between those.
    Elapse(300);
    QTest::keyClick(&box, Qt::Key_U);  // within the delay: the delay starts again
    EXPECT_EQ(DefaultControllerInstance()->TimerPool().Triggers().size(), 1u);
    Elapse(300);
    EXPECT_EQ(box.Text().toStdString(), "cou");
    Elapse(250);
    EXPECT_EQ(box.Text().toStdString(), "Courier");
    // The completion selects only the added part: "cou" has length 3, leaving "rier" selected.
    EXPECT_EQ(box.lineEdit()->selectionStart(), 3);
    EXPECT_EQ(box.lineEdit()->selectedText().toStdString(), "rier");
    EXPECT_TRUE(DefaultControllerInstance()->TimerPool().Triggers().empty());
    EXPECT_EQ(services.beeps, 0);
}

TEST_F(ComboFixture, BackspaceBeforeTheDelayEndsCancelsTheCompletion)
{
    QTest::keyClicks(&box, "tim");
    // Backspace drops the pending completion, so even 600 ms later the text stays "ti".
    QTest::keyClick(&box, Qt::Key_Backspace);
    Elapse(600);
    EXPECT_EQ(box.Text().toStdString(), "ti");
}

TEST_F(ComboFixture, EnterSearchesAndBeepsOnceWithoutAMatch)
{
    // With the automatic search off, Return does the search: no match beeps once and keeps the
    // text; a match completes without a beep.
    box.SetAutoSearch(false);
    QTest::keyClicks(&box, "xyz");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(services.beeps, 1);
    EXPECT_EQ(box.Text().toStdString(), "xyz");

    box.lineEdit()->clear();
    QTest::keyClicks(&box, "ver");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(services.beeps, 1);
    EXPECT_EQ(box.Text().toStdString(), "Verdana");
}

TEST_F(ComboFixture, EscapeSelectsTheFirstItemAndReportsTheChange)
{
    Choose("Times");
    int changes = 0;
    box.SetOnChange([&](void*) { ++changes; });
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_EQ(box.ItemIndex(), 0);
    // Row 0 is the recent copy of Times, the only recent entry.
    EXPECT_EQ(box.Text().toStdString(), "Times");  // the first recent entry
    EXPECT_EQ(changes, 1);
}

TEST_F(ComboFixture, ChangingTheStyleKeepsTheSelectedIndex)
{
    Choose("Courier New");
    const int index = box.ItemIndex();
    box.SetStyle(TFclComboStyle::ocsDropDownList);
    EXPECT_EQ(box.ItemIndex(), index);
    EXPECT_FALSE(box.isEditable());
}

TEST_F(ComboFixture, TheRecentSectionIsDrawnInItsColourWithRoomForTheSeparator)
{
    box.SetMRUListColor(clRed);
    box.SetColor(clWhite);
    Choose("Times");
    Choose("Arial");
    ASSERT_EQ(box.RecentCount(), 2);
    QAbstractItemDelegate* delegate = box.itemDelegate();
    QStyleOptionViewItem option;
    // The picture is 3 pixels taller than a row, so the separator room of the last recent row
    // fits.
    option.rect = QRect(0, 0, 80, box.ItemHeight());
    option.state = QStyle::State_Enabled;
    auto backgroundOf = [&](int row) {
        QImage image(80, box.ItemHeight() + 3, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        delegate->paint(&p, option, box.model()->index(row, 0));
        p.end();
        // A pixel near the right edge of the first line shows the background, not the text.
        return image.pixel(78, 1);
    };
    EXPECT_EQ(backgroundOf(0), qRgb(255, 0, 0));
    EXPECT_EQ(backgroundOf(1), qRgb(255, 0, 0));
    EXPECT_EQ(backgroundOf(2), qRgb(255, 255, 255));
    // Only the last recent row (row 1 of 2) gets 3 extra pixels for the separator.
    EXPECT_EQ(delegate->sizeHint(option, box.model()->index(1, 0)).height(), box.ItemHeight() + 3);
    EXPECT_EQ(delegate->sizeHint(option, box.model()->index(0, 0)).height(), box.ItemHeight());
}

TEST_F(ComboFixture, ChoosingFromTheOpenListMakesTheItemRecent)
{
    box.show();
    int clicks = 0;
    box.SetOnClick([&](void*) { ++clicks; });
    box.showPopup();
    ASSERT_TRUE(box.DroppedDown());
    // With no recent entries yet, row 3 is the ordinary Times.
    box.view()->setCurrentIndex(box.model()->index(3, 0));  // Times
    QTest::keyClick(box.view(), Qt::Key_Return);
    EXPECT_FALSE(box.DroppedDown());
    // Lets the events posted by the choice run before the checks.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(box.RecentCount(), 1);
    EXPECT_EQ(Items(1), (std::vector<std::string>{"Times"}));
    EXPECT_EQ(box.Text().toStdString(), "Times");
    // One recent entry shifts the list by one, so the ordinary Times moves from 3 to 4.
    EXPECT_EQ(box.ItemIndex(), 4);
    EXPECT_EQ(clicks, 1);
}
