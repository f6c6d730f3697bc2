#pragma once
// Finds a screen's control by its object name; a missing one ends the test
// run at once, since every later step would only report the same absence.
#include <QWidget>

template <class T = QWidget>
T *control(QWidget *form, const char *name)
{
    T *widget = form->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}
