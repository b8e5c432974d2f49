import QtQuick
import TanuKit

// The wallet popover without an account: a device sign-in waits for approval
// and the other sign-in options are open.
Rectangle {
    width: 392
    height: 420
    color: "#0d0e1a"

    TanuCreditsAccountStore {
        id: accountStore
        Component.onCompleted: preview({ signedIn: false, signingIn: true, deviceUserCode: "WXYZ-4821" })
    }

    TanuCreditsWalletPopover {
        id: wallet
        x: 20
        y: 20
        store: accountStore
    }
}
