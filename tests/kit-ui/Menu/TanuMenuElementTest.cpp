/*
 * Checks menu elements, which hold callbacks for title, state, children and action and consult
 * them when asked instead of storing the answers. The callbacks capture locals by reference, so
 * changing a local between two checks changes what the same element reports. The language test
 * also works on TanuLanguage's static preference, so its steps depend on order: follow the system,
 * choose Turkish, then go back to the system.
 */
#include "kit-ui/Menu/TanuMenuElement.h"

#include "kit/Localization/TanuLanguage.h"

#include <gtest/gtest.h>

using tanu::kit::TanuLanguage;
using tanu::kit::ui::TanuCustomMenu;
using tanu::kit::ui::TanuEditMenuOverrides;
using tanu::kit::ui::TanuMenuElement;

TEST(TanuMenuElementTest, ItemsAskTheirCallbacksEachTime)
{
    // Counts the title calls inside the title itself: a stored title would answer "Open 1" twice.
    int titles = 0;
    bool enabled = true, hidden = false;
    int runs = 0;
    const auto item =
        TanuMenuElement::item([&] { return "Open " + std::to_string(++titles); }, "o", Qt::ControlModifier,
                              [&] { return enabled; }, [&] { return hidden; }, true, [&] { ++runs; });
    EXPECT_EQ(item.title(), "Open 1");
    EXPECT_EQ(item.title(), "Open 2");
    EXPECT_TRUE(item.isEnabled());
    enabled = false;
    EXPECT_FALSE(item.isEnabled());
    enabled = true;
    hidden = true;
    EXPECT_FALSE(item.isEnabled()) << "a hidden item is disabled too";
    EXPECT_EQ(item.modifiers(), Qt::ControlModifier);
    EXPECT_TRUE(item.skipWhenEditingText());
    const TanuMenuElement copy = item;
    copy.trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(copy.title(), "Open 3") << "copies share the callbacks and their state";

    // Empty callbacks have defaults: without them the item is enabled and shown. The Shift passed
    // here is dropped because the key is empty.
    const auto plain =
        TanuMenuElement::item([] { return std::string("Plain"); }, "", Qt::ShiftModifier, {}, {}, false, {});
    EXPECT_TRUE(plain.isEnabled());
    EXPECT_FALSE(plain.isHidden());
    EXPECT_EQ(plain.modifiers(), Qt::NoModifier) << "modifiers need a key equivalent";
    plain.trigger(); // no action: nothing happens

    bool dividerHidden = true;
    EXPECT_TRUE(TanuMenuElement::divider([&] { return dividerHidden; }).isHidden());
    EXPECT_FALSE(TanuMenuElement::divider().isHidden());

    int opened = 0;
    const auto sub = TanuMenuElement::submenu([] { return std::string("Recent"); },
                                              [&] {
                                                  ++opened;
                                                  return std::vector<TanuMenuElement>{TanuMenuElement::divider()};
                                              });
    // Asked twice on purpose. A total of exactly 2 also shows that creating the submenu does not
    // run the builder.
    EXPECT_EQ(sub.items().size(), 1u);
    EXPECT_EQ(sub.items().size(), 1u);
    EXPECT_EQ(opened, 2) << "made anew at every opening";
}

TEST(TanuMenuElementTest, CustomMenusAndEditOverrides)
{
    const TanuCustomMenu fixed("Tools", {});
    EXPECT_EQ(fixed.title(), "Tools");
    EXPECT_EQ(fixed.title(), "Tools");
    // Each member is tested for being set, so default-made overrides replace no Edit command.
    const TanuEditMenuOverrides none;
    EXPECT_FALSE(none.undo || none.canUndo || none.redo || none.canRedo || none.cut || none.copy || none.paste ||
                 none.duplicate || none.selectAll);
}

TEST(TanuMenuElementTest, LanguageSubmenuMarksAndChoices)
{
    // Stands for the language the host displays. It is separate from the stored preference, so the
    // test has to change it by hand after a choice.
    TanuLanguage shown = TanuLanguage::en;
    std::vector<std::string> selected;
    const auto menu =
        TanuMenuElement::languageSubmenu([&] { return shown; },
                                         [&](TanuLanguage l) {
                                             selected.emplace_back(l.rawValue());
                                             TanuLanguage::setCurrent(l); // a caller that applies the language itself
                                         });
    const std::string mark = TanuMenuElement::checkMarkPrefix;
    // Returns the indexes of the items whose title starts with the mark; rfind with position 0 can
    // match only at the very start.
    const auto marked = [&](const std::vector<TanuMenuElement>& items) {
        std::vector<size_t> at;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].title().rfind(mark, 0) == 0)
                at.push_back(i);
        return at;
    };

    // Puts the stored preference into a known state first, since the marks depend on it.
    TanuLanguage::setFollowSystem();
    auto items = menu.items();
    // The system item and the divider take indexes 0 and 1, which leaves 37 entries for the search
    // from index 2 below.
    ASSERT_EQ(items.size(), 39u);
    EXPECT_EQ(items[1].kind(), TanuMenuElement::Kind::divider);
    const std::string systemName(TanuLanguage::systemResolved().nativeName());
    EXPECT_EQ(items[0].title(), mark + "System Language (" + systemName + ")");
    EXPECT_EQ(marked(items), std::vector<size_t>{0}) << "no language is marked while following the system";
    EXPECT_EQ(menu.title(), "Language");

    // Turkish chosen explicitly.
    selected.clear();
    // Found by title, so the place of Turkish in the list does not matter. Comparing selected with
    // a one-element list also shows that a single entry matched and that onSelect ran once.
    for (size_t i = 2; i < items.size(); ++i)
        if (items[i].title() == "Türkçe (Turkish)")
            items[i].trigger();
    EXPECT_EQ(selected, std::vector<std::string>{"tr"});
    EXPECT_EQ(TanuLanguage::storedPreferenceCode(), "tr");
    shown = TanuLanguage::tr;
    // Fetched again so that the checks run on a list made after both the preference and the shown
    // language changed.
    items = menu.items();
    EXPECT_EQ(menu.title(), "Dil");
    EXPECT_EQ(items[0].title(), "Sistem Dili (" + systemName + ")");
    ASSERT_EQ(marked(items).size(), 1u);
    EXPECT_EQ(items[marked(items)[0]].title(), mark + "Türkçe (Turkish)");

    // The system item keeps "system" stored although onSelect sets the language.
    selected.clear();
    // onSelect receives the resolved language and passes it to setCurrent, which stored "tr" in
    // the step above. For "system" to be what remains, the item has to store it after onSelect
    // returns.
    items[0].trigger();
    EXPECT_EQ(selected, std::vector<std::string>{std::string(TanuLanguage::systemResolved().rawValue())});
    EXPECT_EQ(TanuLanguage::storedPreferenceCode(), "system");
    EXPECT_EQ(menu.items().size(), 39u);
}
