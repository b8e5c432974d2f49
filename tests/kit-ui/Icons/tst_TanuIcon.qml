import QtQuick
import QtTest
import TanuKit

Item {
    width: 100
    height: 50

    TanuIcon { id: known; name: "globe"; size: 24 }
    TanuIcon { id: unknown; x: 40; name: "no.such.symbol"; size: 24 }

    TestCase {
        name: "TanuIcon"
        when: windowShown

        function test_knownSymbolDrawsItsGlyph() {
            compare(known.known, true)
            compare(known.implicitWidth, 24)
            compare(known.children[0].visible, true)
            compare(known.children[0].text, TanuIcons.glyph("globe"))
            compare(known.children[0].font.family, "Material Icons")
            compare(known.children[1].visible, false)
        }

        function test_unknownSymbolDrawsThePlaceholder() {
            compare(unknown.known, false)
            compare(unknown.children[0].visible, false)
            compare(unknown.children[1].visible, true)
        }
    }
}
