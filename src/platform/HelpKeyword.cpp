/*
 * Walks from the focused widget up through its parents and returns the first non-empty
 * "helpKeyword" property, else the fallback.
 */
#include "platform/HelpKeyword.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

std::string FocusedHelpKeyword(const QWidget* window, const std::string& fallback) {
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        const QString keyword = w->property("helpKeyword").toString();
        if (!keyword.isEmpty())
            return keyword.toStdString();
        // The window's own property is read before the walk stops at it.
        if (w == window)
            break;
    }
    return fallback;
}
