/*
 * Resolves symbol names to font codepoints through a constant table that is searched by halving.
 * The row order is therefore part of the lookup and not just tidiness: entries() exposes the rows
 * as they stand, while codepoint() relies on them ascending by name. The array takes its length
 * from the rows, so adding one needs no count to be updated, only the right position. Nothing is
 * built or changed at run time, so lookups from several threads need no lock.
 */
#include "kit-ui/Icons/TanuIconTable.h"

#include <algorithm>
#include <array>

namespace tanu::kit::ui {
namespace {
// Symbol name, codepoint // the font's glyph name. Keep sorted.
constexpr std::array table = std::to_array<TanuIconTable::Entry>({
    {"arrow.clockwise", 0xE5D5},                              // refresh
    {"arrow.counterclockwise", 0xE042},                       // replay
    {"arrow.down", 0xE5DB},                                   // arrow_downward
    {"arrow.down.right.and.arrow.up.left", 0xF1CF},           // close_fullscreen
    {"arrow.left", 0xE5C4},                                   // arrow_back
    {"arrow.left.arrow.right.square", 0xE915},                // compare_arrows
    {"arrow.right", 0xE5C8},                                  // arrow_forward
    {"arrow.triangle.2.circlepath", 0xE627},                  // sync
    {"arrow.up", 0xE5D8},                                     // arrow_upward
    {"arrow.up.left.and.arrow.down.right", 0xF1CE},           // open_in_full
    {"arrow.up.right", 0xF1E1},                               // north_east
    {"arrow.uturn.backward", 0xE166},                         // undo
    {"arrow.uturn.forward", 0xE15A},                          // redo
    {"bell", 0xE7F4},                                         // notifications
    {"bolt.circle.fill", 0xE932},                             // offline_bolt
    {"bolt.fill", 0xEA0B},                                    // bolt
    {"book", 0xEA19},                                         // menu_book
    {"bubble.left.and.bubble.right.fill", 0xE0BF},            // forum
    {"bubble.left.and.exclamationmark.bubble.right", 0xE87F}, // feedback
    {"character.textbox", 0xE262},                            // text_fields
    {"chart.bar.xaxis", 0xE26B},                              // bar_chart
    {"checklist.checked", 0xE6B1},                            // checklist
    {"checkmark", 0xE5CA},                                    // check
    {"checkmark.circle.fill", 0xE86C},                        // check_circle
    {"checkmark.seal.fill", 0xEF76},                          // verified
    {"checkmark.shield.fill", 0xE8E8},                        // verified_user
    {"chevron.down", 0xE5CF},                                 // expand_more
    {"chevron.left", 0xE5CB},                                 // chevron_left
    {"chevron.right", 0xE5CC},                                // chevron_right
    {"chevron.up", 0xE5CE},                                   // expand_less
    {"chevron.up.chevron.down", 0xE5D7},                      // unfold_more
    {"circle", 0xE836},                                       // radio_button_unchecked
    {"clock", 0xE8B5},                                        // schedule
    {"clock.arrow.circlepath", 0xE889},                       // history
    {"cpu", 0xE322},                                          // memory
    {"crop", 0xE3BE},                                         // crop
    {"cursorarrow", 0xE569},                                  // near_me
    {"desktopcomputer", 0xE30A},                              // computer
    {"doc", 0xE873},                                          // description
    {"doc.badge.plus", 0xE89C},                               // note_add
    {"doc.on.clipboard", 0xE14F},                             // content_paste
    {"doc.on.doc", 0xE14D},                                   // content_copy
    {"doc.text", 0xEF42},                                     // article
    {"doc.text.magnifyingglass", 0xE880},                     // find_in_page
    {"drop.halffull", 0xE91C},                                // opacity
    {"ellipsis", 0xE5D3},                                     // more_horiz
    {"ellipsis.circle", 0xE5D3},                              // more_horiz
    {"envelope", 0xE158},                                     // mail
    {"eraser.fill", 0xE664},                                  // auto_fix_normal
    {"exclamationmark.circle", 0xE001},                       // error_outline
    {"exclamationmark.octagon.fill", 0xE160},                 // report
    {"exclamationmark.shield", 0xF014},                       // gpp_maybe
    {"exclamationmark.triangle.fill", 0xE002},                // warning
    {"externaldrive.badge.timemachine", 0xE864},              // backup
    {"eye", 0xE8F4},                                          // visibility
    {"eye.slash", 0xE8F5},                                    // visibility_off
    {"flame.fill", 0xEF55},                                   // local_fire_department
    {"folder", 0xE2C7},                                       // folder
    {"folder.badge.plus", 0xE2CC},                            // create_new_folder
    {"gauge.with.dots.needle.33percent", 0xE9E4},             // speed
    {"gear", 0xE8B8},                                         // settings
    {"gearshape", 0xE8B8},                                    // settings
    {"globe", 0xE894},                                        // language
    {"hand.raised", 0xE925},                                  // pan_tool
    {"highlighter", 0xE22B},                                  // border_color
    {"info.circle", 0xE88E},                                  // info
    {"key.fill", 0xE0DA},                                     // vpn_key
    {"ladybug.fill", 0xE868},                                 // bug_report
    {"leaf.fill", 0xEA35},                                    // eco
    {"lightbulb.fill", 0xE0F0},                               // lightbulb
    {"link", 0xE157},                                         // link
    {"lock.doc.fill", 0xE897},                                // lock
    {"lock.fill", 0xE897},                                    // lock
    {"lock.open", 0xE898},                                    // lock_open
    {"lock.shield", 0xE9E0},                                  // shield
    {"lock.shield.fill", 0xE9E0},                             // shield
    {"magnifyingglass", 0xE8B6},                              // search
    {"memorychip", 0xE322},                                   // memory
    {"memorychip.fill", 0xE322},                              // memory
    {"minus", 0xE15B},                                        // remove
    {"minus.magnifyingglass", 0xE900},                        // zoom_out
    {"moon.stars", 0xE51C},                                   // dark_mode
    {"music.note.list", 0xE03D},                              // queue_music
    {"note.text", 0xF1FC},                                    // sticky_note_2
    {"paperplane.fill", 0xE163},                              // send
    {"pencil", 0xE3C9},                                       // edit
    {"pencil.and.outline", 0xE22B},                           // border_color
    {"pencil.tip", 0xE746},                                   // draw
    {"person", 0xE7FD},                                       // person
    {"person.crop.circle", 0xE853},                           // account_circle
    {"photo", 0xE3F4},                                        // image
    {"photo.badge.plus", 0xE43E},                             // add_photo_alternate
    {"photo.on.rectangle", 0xE3B6},                           // collections
    {"photo.on.rectangle.angled", 0xE3B6},                    // collections
    {"plus", 0xE145},                                         // add
    {"plus.circle", 0xE148},                                  // add_circle_outline
    {"plus.magnifyingglass", 0xE8FF},                         // zoom_in
    {"plus.rectangle.on.rectangle", 0xE02E},                  // library_add
    {"plus.square.on.square", 0xE39D},                        // add_to_photos
    {"printer", 0xE8AD},                                      // print
    {"provider", 0xE9F4},                                     // hub
    {"qrcode", 0xEF6B},                                       // qr_code
    {"questionmark.circle", 0xE8FD},                          // help_outline
    {"rectangle", 0xE835},                                    // check_box_outline_blank
    {"rectangle.dashed.badge.record", 0xEF52},                // highlight_alt
    {"rectangle.inset.topright.filled", 0xE8AA},              // picture_in_picture
    {"rotate.left", 0xE419},                                  // rotate_left
    {"rotate.right", 0xE41A},                                 // rotate_right
    {"safari", 0xE87A},                                       // explore
    {"scope", 0xE1B3},                                        // gps_fixed
    {"seal.fill", 0xEF76},                                    // verified
    {"send", 0xE163},                                         // send
    {"sidebar.left", 0xF114},                                 // view_sidebar
    {"sidebar.right", 0xF114},                                // view_sidebar
    {"signature", 0xE155},                                    // gesture
    {"slider.horizontal.3", 0xE429},                          // tune
    {"sparkles", 0xE65F},                                     // auto_awesome
    {"sparkles.rectangle.stack", 0xE661},                     // auto_awesome_motion
    {"square.and.arrow.down", 0xF090},                        // download
    {"square.and.arrow.up", 0xE6B8},                          // ios_share
    {"square.grid.2x2", 0xE9B0},                              // grid_view
    {"square.grid.2x2.fill", 0xE9B0},                         // grid_view
    {"square.stack", 0xE53B},                                 // layers
    {"star", 0xE838},                                         // star
    {"sun.max", 0xE518},                                      // light_mode
    {"sun.max.fill", 0xE518},                                 // light_mode
    {"tablecells", 0xE265},                                   // table_chart
    {"tag.fill", 0xF05B},                                     // sell
    {"text.alignleft", 0xE236},                               // format_align_left
    {"text.viewfinder", 0xE5FA},                              // document_scanner
    {"thermometer.medium", 0xF076},                           // thermostat
    {"transform.scale.x", 0xE8D4},                            // swap_horiz
    {"transform.scale.y", 0xE8D5},                            // swap_vert
    {"trash", 0xE872},                                        // delete
    {"vm.swapusage", 0xE933},                                 // swap_horizontal_circle
    {"waveform.path.ecg", 0xEAA2},                            // monitor_heart
    {"xmark", 0xE5CD},                                        // close
    {"xmark.circle.fill", 0xE5C9},                            // cancel
    {"xmark.octagon.fill", 0xE99A},                           // dangerous
});
} // namespace

// Returns a view of the table itself, with no copy. The array and the string literals its names
// point to have static storage, so the span and the names in it stay valid for the whole run and
// callers need not keep or free anything. Names are unique but codepoints are not: "gear" and
// "gearshape" both carry 0xE8B8, and "lock.fill" and "lock.doc.fill" both carry 0xE897. A
// codepoint therefore cannot be turned back into one symbol.
std::span<const TanuIconTable::Entry> TanuIconTable::entries()
{
    // The array converts to a read-only span that carries its length, so a loop over it follows
    // the table when rows are added or removed.
    return table;
}

// Finds a symbol in two steps: a binary search for the place where the name would stand, then an
// equality test on the row found there. The match is exact and case-sensitive, with no fallback to
// a shorter or similar name. "globe" gives 0xE894, while "Globe" gives nothing, and "lock" gives
// nothing although several names begin with it. An unknown name is an ordinary result here,
// reported as an empty optional; TanuIcons::glyph() is where it is logged.
std::optional<char32_t> TanuIconTable::codepoint(std::string_view symbol)
{
    // Yields the first row whose name is not less than the symbol. The comparison goes byte by
    // byte, so a name sorts before any longer name that starts with it, and a dot sorts before
    // letters and digits: "gear" comes before "gearshape", and "doc.text" before
    // "doc.text.magnifyingglass". A new row must follow this same order. One out of place can send
    // the halving the wrong way, so that a name is reported as absent although entries() still
    // lists it.
    const auto it = std::lower_bound(table.begin(), table.end(), symbol,
                                     [](const Entry& e, std::string_view s) { return e.symbol < s; });
    // The search gives a position even when the name is absent, so both tests are needed. "zoom"
    // sorts after the last row, "xmark.octagon.fill", and yields end(), which must not be
    // dereferenced; hence that test comes first. "gearbox" stops at "gearshape", the next name in
    // order, and without the comparison would return that row's glyph. "arrow" likewise stops at
    // "arrow.clockwise" and is turned down.
    if (it == table.end() || it->symbol != symbol)
        return std::nullopt;
    // Reached only on an exact match: "gear" stops at its own row and gives 0xE8B8. The value is a
    // bare character code, which shows the intended picture only when drawn in the font named by
    // fontFamily.
    return it->codepoint;
}

} // namespace tanu::kit::ui
