import QtQuick
import QtTest
import Quarrow

Item {
    id: window
    width: 1320
    height: 860

    Component {
        id: contentView
        ContentView {}
    }

    TestCase {
        name: "WelcomeView"
        when: windowShown

        function findNamed(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findNamed(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function show() {
            const view = createTemporaryObject(contentView, window, { width: window.width, height: window.height })
            verify(view)
            tryVerify(() => findNamed(view, "WelcomeView") !== null)
            return view
        }

        function test_render() {
            const view = show()
            waitForRendering(view, 2000)
            grabImage(view).save(fixture.artefactDir + "/welcome.png")
        }
    }
}
