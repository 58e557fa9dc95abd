/*
 * Wraps a window's content in a scroll area and can move children the window already has into the
 * scrolled widget. Qt's parent ownership deletes the scroller and the client with the window.
 */
#include "ScrollingClient.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

namespace qvl {

QWidget* MakeScrollingClient(QWidget& window) {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ClientScroller"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The client grows with the viewport and scrolls only once the viewport is below its minimum
    // size.
    scroll->setWidgetResizable(true);
    // Tab goes from control to control, never to the scroller itself.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("Client"));
    scroll->setWidget(client);
    layout->addWidget(scroll);
    return client;
}

void MoveChildrenInto(QWidget& window, QWidget& client) {
    std::vector<QWidget*> focusOrder;
    // Noted before the children move, so the order applied again below is the original one.
    for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
        focusOrder.push_back(w);
    }
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Moving the scroller into its own client would make a cycle; child windows keep their
        // place on screen.
        if (child == &client || child->isAncestorOf(&client) || child->isWindow()) {
            continue;
        }
        const QRect place = child->geometry();
        // Read first because setParent hides the widget. isHidden, unlike isVisible, does not
        // depend on the window being shown.
        const bool shown = !child->isHidden();
        child->setParent(&client);
        child->setGeometry(place);
        child->setVisible(shown);
    }
    for (std::size_t i = 1; i < focusOrder.size(); ++i) {
        if (client.isAncestorOf(focusOrder[i - 1]) && client.isAncestorOf(focusOrder[i])) {
            QWidget::setTabOrder(focusOrder[i - 1], focusOrder[i]);
        }
    }
}

} // namespace qvl
