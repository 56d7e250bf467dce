// The Qt binding of the window's controls (Controls.h): each native control is the Qt widget
// that shows it, named by the control's design name, so that Qt's tools (and the tests) can
// reach it with `findChild`.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <utility>
#include <vector>

#include "Controls.h"

class TNativeForm : public QWidget {
public:
    explicit TNativeForm(TForm& form) : Form(form) {}

    // The controls that take the input focus, with their places in keyboard navigation.
    std::vector<std::pair<int, QWidget*>> TabStops;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TForm& Form;
};

class TNativeLabel : public QLabel {
public:
    using QLabel::QLabel;
};

class TNativeEdit : public QLineEdit {
public:
    TNativeEdit(TEdit& edit, QWidget* parent) : QLineEdit(parent), Edit(edit) {}

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    TEdit& Edit;
};

class TNativeCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
};

class TNativeButton : public QPushButton {
public:
    using QPushButton::QPushButton;
};

class TNativeSpeedButton : public QToolButton {
public:
    using QToolButton::QToolButton;
};

class TNativePanel : public QLabel {
public:
    TNativePanel(TPanel& panel, QWidget* parent) : QLabel(parent), Panel(panel) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TPanel& Panel;
};
