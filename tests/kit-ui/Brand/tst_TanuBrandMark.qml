import QtQuick
import QtTest
import TanuKit

Item {
    width: 400
    height: 300

    Component {
        id: markComponent
        TanuBrandMark {}
    }

    function lockupOf(mark) { return mark.children[2] }

    TestCase {
        id: testCase
        name: "TanuBrandMark"
        when: windowShown

        function make(props) { return createTemporaryObject(markComponent, testCase.parent, props) }

        function test_choice_data() {
            return [
                { tag: "17.9 points: emblem alone", props: { style: "app", app: "tanupdf", size: 17.9 }, lockup: false, suite: false },
                { tag: "18 points: lockup", props: { style: "app", app: "tanupdf", size: 18 }, lockup: true, suite: false },
                { tag: "forced on at 10", props: { style: "app", app: "tanupdf", size: 10, showSuiteMark: true }, lockup: true, suite: false },
                { tag: "forced off at 64", props: { style: "app", app: "tanupdf", size: 64, showSuiteMark: false }, lockup: false, suite: false },
                { tag: "suite ignores the flag", props: { style: "tanuvoxSuite", size: 40, showSuiteMark: true }, lockup: false, suite: true },
                { tag: "test program is no product", props: { style: "currentApp", size: 40, showSuiteMark: true }, lockup: false, suite: true },
            ]
        }

        function test_choice(data) {
            var mark = make(data.props)
            compare(mark.rendersSuiteLockup, data.lockup)
            compare(mark.children[0].visible, data.suite, "suite mark")
            compare(mark.children[1].visible, !data.suite && !data.lockup, "emblem alone")
            compare(lockupOf(mark).visible, data.lockup, "lockup")
            if (data.suite) {
                compare(mark.implicitWidth, data.props.size)
                compare(mark.children[0].width, data.props.size)
            }
        }

        function test_lockupProportions_data() {
            return [
                { tag: "22", size: 22, suite: 26, spacing: 5, hairline: 14, width: 59 },
                { tag: "10 floors", size: 10, suite: 12, spacing: 5, hairline: 12, width: 12 + 5 + 1 + 5 + 10 },
                { tag: "28", size: 28, suite: 34, spacing: 7, hairline: 17, width: 34 + 7 + 1 + 7 + 28 },
            ]
        }

        function test_lockupProportions(data) {
            var mark = make({ style: "app", app: "tanupdf", size: data.size, showSuiteMark: true })
            var row = lockupOf(mark)
            compare(row.spacing, data.spacing)
            compare(row.children[0].width, data.suite)
            compare(row.children[1].height, data.hairline)
            compare(row.children[2].size, data.size)
            compare(mark.implicitWidth, data.width)
        }
    }
}
