/*
 * Tests the controller that builds a program's menu bar from options and hands it to a view as
 * lists of maps. Menus and items are registered under integer ids; open() brings a menu up to date
 * and returns its entries, and trigger() runs an item by its id. Titles, conditions and actions
 * are callbacks, so the tests change captured variables and look again. Where the keyboard focus
 * matters, a real window with a text field is shown, since edit commands and some items behave
 * differently then.
 */
#include "kit-ui/Menu/TanuAppMenuController.h"
#include "kit-ui/TanuKitUi.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tanu::kit;
using namespace tanu::kit::ui;
using C = TanuAppMenuController;

namespace {

// The language callback holds a pointer to the fixture, so the fixture must outlive the
// controller; each test declares it first. Changing the language member later takes effect when a
// menu is next opened.
struct Fixture {
    TanuLanguage language = TanuLanguage::en;
    C::Options options(std::vector<TanuMenuElement> file = {})
    {
        C::Options o;
        o.appName = "TanuKill";
        o.language = [this] { return language; };
        o.fileMenuItems = std::move(file);
        o.closeWindowKeyEquivalent = "w";
        o.closeWindowModifiers = Qt::ControlModifier;
        return o;
    }
};

// This is more than a read: open() renews titles and conditions and makes dynamic items anew
// before the list is taken.
std::vector<std::string> titles(C& controller, C::Id menu)
{
    std::vector<std::string> out;
    for (const auto& entry : controller.open(menu)) {
        const auto map = entry.toMap();
        out.push_back(map["kind"] == "separator" ? "---" : map["title"].toString().toStdString());
    }
    return out;
}

// Goes from a position in the menu bar to the item there and on to its submenu. Positions depend
// on the options: Edit is 1 without a File menu and 2 with one.
C::Id topLevel(const C& controller, int index)
{
    return controller.item(controller.menu(controller.mainMenu()).items.at(index)).submenu;
}

QVariantMap entry(C& controller, C::Id menu, int index)
{
    return controller.open(menu).at(index).toMap();
}

// A window whose text field has the keyboard focus.
struct FocusedText {
    // Members are destroyed in reverse order, so the field goes first, while its window and the
    // engine still exist.
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> field;
    FocusedText()
    {
        TanuKitUi::initialize(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nTextInput { width: 100; height: 20; text: \"abc\" }", QUrl());
        field.reset(component.create());
        auto* item = qobject_cast<QQuickItem*>(field.get());
        // This sets only the visual parent. The field is still owned by the unique_ptr and is not
        // deleted by the window.
        item->setParentItem(window.contentItem());
        window.resize(120, 40);
        window.show();
        window.requestActivate();
        // Focus inside a window counts only while that window is active, so activation is awaited
        // first. ASSERT_TRUE contains a return and cannot be used in a constructor, hence
        // EXPECT_TRUE.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        item->forceActiveFocus();
    }
};

} // namespace

TEST(TanuAppMenuControllerTest, LayoutOfTheMenuBarAndItsMenus)
{
    Fixture f;
    C plain(f.options());
    // App, Edit, Window: no File menu without file elements.
    ASSERT_EQ(plain.menuBar().size(), 3);
    EXPECT_EQ(plain.menuBar().at(0).toMap()["title"], "TanuKill");
    EXPECT_EQ(plain.menuBar().at(1).toMap()["title"], "Edit");
    EXPECT_EQ(plain.menuBar().at(2).toMap()["title"], "Window");
    EXPECT_EQ(titles(plain, topLevel(plain, 0)),
              (std::vector<std::string>{"Send Feedback & Ideas…", "---", "Hide TanuKill", "Show All", "---",
                                        "Quit TanuKill"}));
    EXPECT_EQ(entry(plain, topLevel(plain, 0), 2)["shortcut"], "Ctrl+H");
    EXPECT_EQ(titles(plain, topLevel(plain, 1)),
              (std::vector<std::string>{"Undo", "Redo", "---", "Cut", "Copy", "Paste", "Select All"}));
    EXPECT_EQ(entry(plain, topLevel(plain, 1), 1)["shortcut"], "Ctrl+Shift+Z");
    EXPECT_EQ(titles(plain, plain.windowsMenu()),
              (std::vector<std::string>{"Minimize", "Close Window", "---", "Bring All to Front"}));
    // The key is given as a lower-case "w" with its modifiers and comes out as readable shortcut
    // text.
    EXPECT_EQ(entry(plain, plain.windowsMenu(), 1)["shortcut"], "Ctrl+W");

    int settings = 0, duplicates = 0;
    auto o = f.options(
        {TanuMenuElement::item([] { return std::string("Open…"); }, "o", Qt::ControlModifier, {}, {}, false, [] {})});
    o.onOpenSettings = [&] { ++settings; };
    o.settingsTitle = [] { return std::string("Preferences…"); };
    o.customMenus = {TanuCustomMenu(std::string("Tools"), {TanuMenuElement::divider()})};
    // Modifiers without a key must not produce a shortcut, so the pair set here has to end up as
    // an empty text.
    o.closeWindowKeyEquivalent = "";
    o.closeWindowModifiers = Qt::ControlModifier | Qt::ShiftModifier;
    TanuEditMenuOverrides edit;
    // Setting this handler is what adds a Duplicate entry between Paste and Select All; the plain
    // menu above has none.
    edit.duplicate = [&] { ++duplicates; };
    o.editOverrides = edit;
    C full(std::move(o));
    // The bar now reads App, File, Edit, Tools, Window: custom menus go between Edit and Window.
    ASSERT_EQ(full.menuBar().size(), 5);
    EXPECT_EQ(full.menuBar().at(1).toMap()["title"], "File");
    EXPECT_EQ(full.menuBar().at(3).toMap()["title"], "Tools");
    EXPECT_EQ(titles(full, topLevel(full, 0)).at(0), "Preferences…");
    EXPECT_EQ(titles(full, topLevel(full, 0)).at(1), "---");
    EXPECT_EQ(entry(full, topLevel(full, 0), 0)["shortcut"], "Ctrl+,");
    EXPECT_EQ(titles(full, topLevel(full, 2)),
              (std::vector<std::string>{"Undo", "Redo", "---", "Cut", "Copy", "Paste", "Duplicate", "Select All"}));
    EXPECT_EQ(entry(full, full.windowsMenu(), 1)["shortcut"], "") << "no key, no modifiers";
    full.trigger(entry(full, topLevel(full, 0), 0)["id"].toInt());
    EXPECT_EQ(settings, 1);

    // Turkish: titles follow the next time each menu opens; the App menu keeps the name.
    f.language = TanuLanguage::tr;
    // The settings entry and its separator move the rest of the App menu down by two, so Hide is
    // at 4 instead of 2 and Quit at 7 instead of 5.
    EXPECT_EQ(titles(full, topLevel(full, 0)).at(4), "TanuKill Uygulamasını Gizle");
    EXPECT_EQ(titles(full, topLevel(full, 0)).at(7), "TanuKill Uygulamasından Çık");
    EXPECT_EQ(full.menuTitle(topLevel(full, 0)), "TanuKill");
    EXPECT_EQ(full.menuTitle(topLevel(full, 2)), "Edit") << "until the menu next opens";
    full.open(topLevel(full, 2));
    EXPECT_EQ(full.menuTitle(topLevel(full, 2)), "Düzen");
    EXPECT_EQ(titles(full, full.windowsMenu()).at(0), "Küçült");
    EXPECT_EQ(full.menuTitle(full.windowsMenu()), "Pencere");
}

TEST(TanuAppMenuControllerTest, ValidationHidingAndEditingText)
{
    Fixture f;
    // The callbacks below read these flags by reference, so changing one here changes the answer
    // the next time the controller asks.
    bool hidden = true, enabled = true, dividerHidden = true;
    int ran = 0;
    C controller(f.options({
        TanuMenuElement::item([] { return std::string("Hidden"); }, "", Qt::ControlModifier, [&] { return enabled; },
                              [&] { return hidden; }, false, [&] { ++ran; }),
        TanuMenuElement::divider([&] { return dividerHidden; }),
        TanuMenuElement::divider(),
        TanuMenuElement::item([] { return std::string("Rename"); }, "r", Qt::ControlModifier, {}, {}, true,
                              [&] { ++ran; }),
    }));
    const C::Id file = topLevel(controller, 1);
    // Positions follow the list above: 0 is the item with conditions, 1 the divider that can hide,
    // 2 the plain divider and 3 Rename, whose true flag makes it give way to a focused text field.
    const auto ids = controller.menu(file).items;
    EXPECT_EQ(controller.item(ids[0]).modifiers, Qt::NoModifier) << "no key equivalent, no modifiers";
    EXPECT_TRUE(controller.item(ids[0]).hidden);
    EXPECT_FALSE(controller.validateMenuItem(ids[0]));
    // An item keeps stored copies of its hidden and enabled flags. menuNeedsUpdate() asks the
    // callbacks and refreshes them, so it has to be called after a captured flag changes.
    controller.menuNeedsUpdate(file);
    EXPECT_FALSE(controller.item(ids[0]).enabled) << "hidden beats enabled";
    controller.trigger(ids[0]);
    EXPECT_EQ(ran, 0) << "a hidden item does not run";
    hidden = false;
    dividerHidden = false;
    controller.menuNeedsUpdate(file);
    EXPECT_TRUE(controller.item(ids[0]).enabled);
    EXPECT_FALSE(controller.item(ids[1]).hidden);
    EXPECT_FALSE(controller.item(ids[2]).hidden);
    controller.trigger(ids[0]);
    EXPECT_EQ(ran, 1);

    EXPECT_TRUE(controller.validateMenuItem(ids[3]));
    {
        // Lives only in this block. When it ends, the window and its field are destroyed and the
        // focus with them, which the check after the block confirms.
        FocusedText text;
        EXPECT_TRUE(C::isTextInputFocused());
        EXPECT_FALSE(controller.validateMenuItem(ids[3])) << "skipped while a text field has the focus";
        controller.menuNeedsUpdate(file);
        EXPECT_FALSE(controller.item(ids[3]).enabled);
    }
    EXPECT_FALSE(C::isTextInputFocused());
    EXPECT_TRUE(controller.validateMenuItem(ids[3]));

    // Identities the controller never made.
    EXPECT_TRUE(controller.validateMenuItem(99999));
    controller.handleMenuAction(99999);
    controller.trigger(99999);
    // Both calls ignored the unknown id: no action ran and the count is unchanged.
    EXPECT_EQ(ran, 1);
}

TEST(TanuAppMenuControllerTest, DynamicSubmenusAreMadeAnewWithoutGrowingTheRegistries)
{
    Fixture f;
    int generation = 0;
    std::vector<int> chosen;
    auto dynamic = TanuMenuElement::submenu(
        [] { return std::string("Recent"); },
        [&] {
            ++generation;
            // Each generation keeps its own copy of the number. The title and action of an old
            // item would otherwise follow the counter and could not be told from those of a new
            // one.
            const int g = generation;
            return std::vector<TanuMenuElement>{
                TanuMenuElement::item([g] { return "File " + std::to_string(g); }, "", {}, {}, {}, false,
                                      [&chosen, g] { chosen.push_back(g); }),
                TanuMenuElement::divider([] { return false; }),
                TanuMenuElement::submenu([] { return std::string("Nested"); },
                                         [] {
                                             return std::vector<TanuMenuElement>{TanuMenuElement::item(
                                                 [] { return std::string("Deep"); }, "", {}, {}, {}, false, [] {})};
                                         }),
            };
        });
    C controller(f.options({dynamic}));
    const C::Id file = topLevel(controller, 1);
    const C::Id recent = controller.item(controller.menu(file).items.at(0)).submenu;
    EXPECT_EQ(generation, 1) << "filled at once";
    // Taken after the first fill as the measure for later: if old items or nested menus stayed
    // registered, the sizes would grow with every opening.
    const auto sizes = controller.registrySizes();
    const auto firstItem = controller.menu(recent).items.at(0);

    auto opened = controller.open(recent);
    EXPECT_EQ(generation, 2);
    EXPECT_EQ(opened.at(0).toMap()["title"], "File 2");
    const auto secondItem = opened.at(0).toMap()["id"].toInt();
    // New items get new ids, so an id a view still holds from an earlier opening cannot run a
    // different item by mistake.
    EXPECT_NE(secondItem, firstItem) << "fresh items";
    EXPECT_FALSE(controller.hasItem(firstItem));
    const C::Id nested = opened.at(2).toMap()["submenu"].toInt();
    EXPECT_EQ(controller.open(nested).at(0).toMap()["title"], "Deep");
    for (int i = 0; i < 5; ++i)
        controller.open(recent);
    EXPECT_EQ(controller.registrySizes(), sizes) << "only the current generation is registered";
    EXPECT_FALSE(controller.hasMenu(nested)) << "the nested submenu went with its parent's items";
    controller.trigger(secondItem);
    EXPECT_TRUE(chosen.empty()) << "an item of a past generation does nothing";
    controller.trigger(controller.open(recent).at(0).toMap()["id"].toInt());
    // The submenu was filled once at construction, once by the first open(), five times in the
    // loop and once more just now, which makes 8. Opening the nested menu did not count.
    EXPECT_EQ(chosen, std::vector<int>{8});
}

TEST(TanuAppMenuControllerTest, EditOverridesYieldToAFocusedTextField)
{
    Fixture f;
    int undos = 0, copies = 0, duplicates = 0;
    TanuEditMenuOverrides edit;
    edit.undo = [&] { ++undos; };
    edit.canUndo = [] { return false; };
    edit.copy = [&] { ++copies; };
    edit.duplicate = [&] { ++duplicates; };
    auto o = f.options();
    o.editOverrides = edit;
    C controller(std::move(o));
    const C::Id editMenu = topLevel(controller, 1);
    const auto items = controller.menu(editMenu).items;
    // The separator takes position 2 and Duplicate is present, so Copy is 4 and Duplicate 6.
    const C::Id undo = items[0], copy = items[4], duplicate = items[6];

    EXPECT_FALSE(controller.validateMenuItem(undo)) << "the program says there is nothing to undo";
    controller.trigger(copy);
    EXPECT_EQ(copies, 1);
    EXPECT_FALSE(entry(controller, editMenu, 1)["enabled"].toBool()) << "Redo without a handler: nothing to redo";

    FocusedText text;
    auto* field = text.field.get();
    // Typing through a key event gives the field an undo step of its own, which the Undo command
    // below then takes back.
    QTest::keyClick(&text.window, Qt::Key_D);
    ASSERT_EQ(field->property("text").toString(), "abcd");
    EXPECT_TRUE(controller.validateMenuItem(undo)) << "enabled whatever canUndo says";
    // The focused field gets the command, so the program's own undo handler is not called and its
    // count stays 0.
    controller.trigger(undo);
    EXPECT_EQ(undos, 0);
    EXPECT_EQ(field->property("text").toString(), "abc") << "the text field undid its typing";
    controller.trigger(duplicate);
    EXPECT_EQ(duplicates, 1) << "duplicate runs even while a text field has the focus";
}

// The shortcuts a window answers while its menus are closed: every keyed item
// of every menu, dynamic submenus as last made, the first of two on one key.
TEST(TanuAppMenuControllerTest, KeyEquivalentsCoverEveryMenuAndFollowDynamicSubmenus)
{
    Fixture f;
    int generation = 0;
    // The key differs between the first filling ("l") and later ones ("k"), which shows which
    // generation a shortcut comes from.
    auto recent = TanuMenuElement::submenu([] { return std::string("Recent"); },
                                           [&] {
                                               ++generation;
                                               return std::vector<TanuMenuElement>{TanuMenuElement::item(
                                                   [] { return std::string("Last"); }, generation == 1 ? "l" : "k",
                                                   Qt::ControlModifier, {}, {}, false, [] {})};
                                           });
    // Uses the same Ctrl+Z as Undo in the Edit menu, to make two items compete for one shortcut.
    auto sameKey =
        TanuMenuElement::item([] { return std::string("Other Undo"); }, "z", Qt::ControlModifier, {}, {}, false, [] {});
    auto open =
        TanuMenuElement::item([] { return std::string("Open"); }, "o", Qt::ControlModifier, {}, {}, false, [] {});
    C controller(f.options({open, recent, sameKey}));
    // The spy is attached after construction, so the first filling of the submenu is not counted.
    QSignalSpy changed(&controller, &C::keyEquivalentsChanged);
    auto shortcuts = [&] {
        QStringList list;
        for (const auto& entry : controller.keyEquivalents())
            list << entry.toMap()["shortcut"].toString();
        return list;
    };
    // H and Q come from the App menu, O, L and Z from File, the next five from Edit, M and W from
    // Window. The Undo of the Edit menu is missing because Ctrl+Z is already taken. Ctrl+L shows
    // that asking for the list does not fill the submenu again.
    EXPECT_EQ(shortcuts(), (QStringList{"Ctrl+H", "Ctrl+Q", "Ctrl+O", "Ctrl+L", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+X",
                                        "Ctrl+C", "Ctrl+V", "Ctrl+A", "Ctrl+M", "Ctrl+W"}));
    const C::Id file = topLevel(controller, 1);
    const auto ctrlZ = controller.keyEquivalents().at(4).toMap()["id"].toInt();
    EXPECT_EQ(controller.item(ctrlZ).title, "Other Undo") << "the File menu comes before Edit";

    // Opening the submenu makes its second generation, which is announced once. The new key takes
    // the place of the old one at position 3.
    controller.open(controller.item(controller.menu(file).items.at(1)).submenu);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(shortcuts().at(3), "Ctrl+K") << "the submenu's new items";
}
