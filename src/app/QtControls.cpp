// The window's controls made of Qt widgets.
#include "QtControls.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>

#include "PathBytes.h"
#include "QtText.h"

namespace {

QFont DesignFont(int pixelHeight) {
    QFont font;
    // Where the design's face is missing, a face of similar widths keeps the controls' texts
    // close to their designed sizes.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

QColor QtColor(TColor color) {
    switch (color) {
    case TColor::White:
        return Qt::white;
    case TColor::Red:
        return Qt::red;
    case TColor::Navy:
        return {0, 0, 128};
    case TColor::Blue:
        return Qt::blue;
    case TColor::System:
        break;
    }
    return {};
}

TColor ColorOf(const QColor& color) {
    for (const TColor known : {TColor::White, TColor::Red, TColor::Navy, TColor::Blue}) {
        if (QtColor(known) == color) {
            return known;
        }
    }
    return TColor::System;
}

void SetRoleColor(QWidget* control, QPalette::ColorRole role, TColor color) {
    QPalette palette = control->palette();
    palette.setColor(role, QtColor(color));
    control->setPalette(palette);
}

// Gives `control` its design: name, place, hint, font, text colour and place in keyboard
// navigation.
template <typename TControl> TControl* Designed(TControl* control, const TControlDesign& design) {
    control->setObjectName(QLatin1String(design.Name));
    control->setToolTip(FromBytes(design.Hint));
    control->setFont(DesignFont(design.FontHeight));
    if (design.TextColor != TColor::System) {
        SetRoleColor(control, QPalette::WindowText, design.TextColor);
    }
    const TBounds& bounds = design.Bounds;
    if (bounds.Width == 0 && bounds.Height == 0) {
        control->move(bounds.Left, bounds.Top);
        control->adjustSize();
    } else {
        control->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    }
    if (design.TabOrder < 0) {
        control->setFocusPolicy(Qt::NoFocus);
    } else {
        static_cast<TNativeForm*>(control->parentWidget())
            ->TabStops.emplace_back(design.TabOrder, control);
    }
    return control;
}

// The one existing local file of a drag, or an empty path when it carries anything else.
std::string DraggedFile(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile()) {
        return {};
    }
    std::string path = ToBytes(urls.constFirst().toLocalFile());
    return IsExistingFile(path) ? path : std::string();
}

} // namespace

// The window.

TForm::TForm(const TFormDesign& design) : Window(std::make_unique<TNativeForm>(*this)) {
    Q_INIT_RESOURCE(icons);
    Window->setObjectName(QLatin1String(design.Name));
    Window->setWindowTitle(FromBytes(design.Caption));
    Window->setWindowIcon(QIcon(QStringLiteral(":/icons/parsetta.png")));
    // A small resizable window with a close button only, as tool windows have.
    Window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    Window->setFont(DesignFont(design.FontHeight));
    Window->move(design.Left, design.Top);
    Window->resize(design.ClientWidth, design.ClientHeight);
    Window->setAcceptDrops(true);
}

TForm::~TForm() = default;

std::string TForm::Caption() const {
    return ToBytes(Window->windowTitle());
}

void TForm::ApplyTabOrder() {
    std::vector<std::pair<int, QWidget*>> stops = Window->TabStops;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1].second, stops[i].second);
    }
}

void TForm::Show() {
    Window->show();
}

void TNativeForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!DraggedFile(*event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void TNativeForm::dropEvent(QDropEvent* event) {
    const std::string path = DraggedFile(*event->mimeData());
    if (path.empty()) {
        return;
    }
    event->acceptProposedAction();
    if (Form.OnFileDrop) {
        Form.OnFileDrop(path);
    }
}

// The label.

TLabel::TLabel(TForm& owner, const TControlDesign& design)
    : Control(std::make_unique<TNativeLabel>(FromBytes(design.Text), owner.Native())) {
    Designed(Control.get(), design);
}

TLabel::~TLabel() = default;

std::string TLabel::Caption() const {
    return ToBytes(Control->text());
}

void TLabel::SetCaption(const std::string& caption) {
    // The label grows to the lines of its text.
    Control->setText(FromBytes(caption));
    Control->adjustSize();
}

// The edit box.

TEdit::TEdit(TForm& owner, const TControlDesign& design)
    : Control(std::make_unique<TNativeEdit>(*this, owner.Native())) {
    Control->setText(FromBytes(design.Text));
    Designed(Control.get(), design);
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const {
    return ToBytes(Control->text());
}

void TEdit::SetText(const std::string& text) {
    Control->setText(FromBytes(text));
}

TColor TEdit::Color() const {
    const QPalette palette = Control->palette();
    if (!palette.isBrushSet(QPalette::Active, QPalette::Base)) {
        return TColor::System;
    }
    return ColorOf(palette.color(QPalette::Base));
}

void TEdit::SetColor(TColor color) {
    if (color == TColor::System) {
        // The box has no colours of its own but this one: all go back to the system's.
        Control->setPalette(QPalette());
        return;
    }
    SetRoleColor(Control.get(), QPalette::Base, color);
}

bool TEdit::CanHold(const std::string& text) {
    return ToBytes(FromBytes(text)) == text;
}

void TNativeEdit::focusInEvent(QFocusEvent* event) {
    if (Edit.OnEnter) {
        Edit.OnEnter();
    }
    QLineEdit::focusInEvent(event);
}

// The check box.

TCheckBox::TCheckBox(TForm& owner, const TControlDesign& design, bool checked)
    : Control(std::make_unique<TNativeCheckBox>(FromBytes(design.Text), owner.Native())) {
    Designed(Control.get(), design);
    // The designed width fits the caption in the design's face; a wider face must not cut it.
    Control->resize(std::max(design.Bounds.Width, Control->sizeHint().width()),
                    design.Bounds.Height);
    Control->setChecked(checked);
}

TCheckBox::~TCheckBox() = default;

bool TCheckBox::Checked() const {
    return Control->isChecked();
}

void TCheckBox::SetChecked(bool checked) {
    Control->setChecked(checked);
}

// The push button.

TButton::TButton(TForm& owner, const TControlDesign& design)
    : Control(std::make_unique<TNativeButton>(FromBytes(design.Text), owner.Native())) {
    Designed(Control.get(), design);
    // Focused, it is pressed by Return and Enter too, as a push button is wherever it has focus.
    Control->setAutoDefault(true);
    QObject::connect(Control.get(), &QPushButton::clicked, Control.get(), [this] {
        if (OnClick) {
            OnClick();
        }
    });
}

TButton::~TButton() = default;

void TButton::Click() {
    Control->click();
}

// The speed button.

TSpeedButton::TSpeedButton(TForm& owner, const TControlDesign& design)
    : Control(std::make_unique<TNativeSpeedButton>(owner.Native())) {
    Designed(Control.get(), design);
    Control->setIcon(QIcon(QStringLiteral(":/icons/folder.png")));
    Control->setIconSize(QSize(21, 18));
    Control->setAutoRaise(true);
    QObject::connect(Control.get(), &QToolButton::clicked, Control.get(), [this] {
        if (OnClick) {
            OnClick();
        }
    });
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::Click() {
    Control->click();
}

// The panel.

TPanel::TPanel(TForm& owner, const TControlDesign& design)
    : Control(std::make_unique<TNativePanel>(*this, owner.Native())) {
    Control->setText(FromBytes(design.Text));
    Designed(Control.get(), design);
    Control->setAlignment(Qt::AlignCenter);
    Control->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Control->setAutoFillBackground(true);
    Control->setCursor(Qt::PointingHandCursor);
    QPalette palette = Control->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Midlight));
    Control->setPalette(palette);
}

TPanel::~TPanel() = default;

void TPanel::Click() {
    const QPointF centre = QRectF(Control->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, centre, Control->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(Control.get(), &event);
    }
}

void TNativePanel::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the panel and released elsewhere is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        Panel.OnClick) {
        Panel.OnClick();
    }
    QLabel::mouseReleaseEvent(event);
}
