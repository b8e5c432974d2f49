import QtQuick
import QtTest
import TanuKit

Item {
    width: 400
    height: 300

    TanuFlowLayout {
        id: bounded
        width: 120
        spacing: 8
        lineSpacing: 6
        Rectangle { implicitWidth: 50; implicitHeight: 20 }
        Rectangle { implicitWidth: 50; implicitHeight: 24 }
        Rectangle { implicitWidth: 50; implicitHeight: 20 }
    }

    TanuFlowLayout {
        id: unbounded
        y: 100
        spacing: 4
        Rectangle { implicitWidth: 30; implicitHeight: 10 }
        Rectangle { id: growing; implicitWidth: 40; implicitHeight: 12 }
        Rectangle { implicitWidth: 10; implicitHeight: 8; visible: false }
    }

    TestCase {
        name: "TanuFlowLayout"
        when: windowShown

        function test_boundedRowsWrapAndClaimTheWidth() {
            bounded.relayout()
            compare(bounded.implicitWidth, 120)
            compare(bounded.implicitHeight, 24 + 6 + 20)
            compare(bounded.children[1].x, 58)
            compare(bounded.children[1].y, 0)
            compare(bounded.children[2].x, 0)
            compare(bounded.children[2].y, 30)
            compare(bounded.children[2].width, 50)
        }

        function test_unboundedRowFollowsItsChildren() {
            unbounded.relayout()
            compare(unbounded.implicitWidth, 30 + 4 + 40)
            compare(unbounded.implicitHeight, 12)
            growing.implicitWidth = 60
            tryCompare(unbounded, "implicitWidth", 30 + 4 + 60)
            compare(unbounded.children[1].y, 0)
        }
    }
}
