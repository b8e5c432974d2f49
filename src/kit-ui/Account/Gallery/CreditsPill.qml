import QtQuick
import TanuKit

// The credits pill: signed out, healthy, low balance with a warning, critical.
Rectangle {
    width: 520
    height: 70
    color: "#15122a"

    TanuCreditsAccountStore { id: signedOut; Component.onCompleted: preview({ signedIn: false }) }
    TanuCreditsAccountStore {
        id: healthy
        Component.onCompleted: preview({ signedIn: true, profile: '{"email":"ada@tanuforge.com","available_micros":12500000,"credit_unit_micros":1000}' })
    }
    TanuCreditsAccountStore {
        id: low
        Component.onCompleted: preview({ signedIn: true, profile: '{"available_micros":850000,"low_balance":true,"budget_warnings":[{"kind":"balance","severity":"warning","message":"Low balance"}]}' })
    }
    TanuCreditsAccountStore {
        id: critical
        Component.onCompleted: preview({ signedIn: true, profile: '{"available_micros":0}' })
    }

    Row {
        anchors.centerIn: parent
        spacing: 14
        TanuCreditsHeaderPill { store: signedOut }
        TanuCreditsHeaderPill { store: healthy }
        TanuCreditsHeaderPill { store: low }
        TanuCreditsHeaderPill { store: critical }
    }
}
