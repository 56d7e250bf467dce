#include "ConvertUnit1.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

#include "CommandGuard.h"
#include "ExampleTemplate.h"
#include "JobStatus.h"
#include "LinkPanel.h"
#include "OpenDialog.h"
#include "PathBytes.h"
#include "WindowTitle.h"

namespace {
constexpr char DocumentFilter[] = "TRD files (*.trd)|*.TRD";
constexpr char TemplateFilter[] = "HTM files (*.htm)|*.HTM|HTML files (*.html)|*.HTML";

// The window's inner size: 208 × 300 outside, less a tool window's frame and caption bar.
constexpr QSize ClientSize(200, 274);
constexpr QPoint DesignPosition(249, 214);
const QColor Navy(0, 0, 128);

QFont DesignFont(int pixelHeight) {
    QFont font;
    // Where the design's face is missing, a face of similar widths keeps the controls' texts
    // close to their designed sizes.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

template <typename TControl>
TControl* Place(TControl* control, const char* name, const QRect& geometry) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

QLabel* NewLabel(QWidget* window, const char* name, const char* caption, QPoint position) {
    auto* label = new QLabel(QString::fromLatin1(caption), window);
    label->setObjectName(QLatin1String(name));
    label->move(position);
    label->adjustSize();
    return label;
}

QToolButton* NewSpeedButton(QWidget* window, const char* name, const QRect& geometry) {
    auto* button = Place(new QToolButton(window), name, geometry);
    button->setIcon(QIcon(QStringLiteral(":/icons/folder.png")));
    button->setIconSize(QSize(21, 18));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QCheckBox* NewCheckBox(QWidget* window, const char* name, const char* caption, bool checked,
                       const QRect& geometry) {
    auto* box = Place(new QCheckBox(QString::fromLatin1(caption), window), name, geometry);
    // The designed width fits the caption in the design's face; a wider face must not cut it.
    box->resize(std::max(geometry.width(), box->sizeHint().width()), geometry.height());
    box->setChecked(checked);
    return box;
}

void SetTextColor(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, color);
    control->setPalette(palette);
}

// The one local file of a drag, or an empty path when it carries anything else.
std::string DraggedFile(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile()) {
        return {};
    }
    std::string path = ToBytes(urls.constFirst().toLocalFile());
    return IsExistingFile(path) ? path : std::string();
}

bool IsTemplateName(const std::string& path) {
    const QString name = FromBytes(path);
    return name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      ExampleDir(ExampleTemplateDir(ToBytes(QCoreApplication::applicationDirPath()))) {
    BuildWindow();
    BuildControls();
    SetTabOrder();
    ConnectHandlers();
    LoadSettings();
}

void TForm1::BuildWindow() {
    Q_INIT_RESOURCE(icons);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromStdString(WindowTitle(PARSETTA_VERSION)));
    setWindowIcon(QIcon(QStringLiteral(":/icons/parsetta.png")));
    // A small resizable window with a close button only, as tool windows have.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(DesignFont(11));
    move(DesignPosition);
    resize(ClientSize);
    setAcceptDrops(true);
}

void TForm1::BuildControls() {
    Label1 = NewLabel(this, "Label1", "TRD-file to convert ", {16, 16});
    edTRD = Place(new QLineEdit(QStringLiteral("TRD-path"), this), "edTRD", {14, 32, 145, 21});
    SpeedButton1 = NewSpeedButton(this, "SpeedButton1", {158, 32, 23, 22});

    Label2 = NewLabel(this, "Label2", "HTML template", {16, 64});
    edHTML = Place(new QLineEdit(QStringLiteral("HTML-path"), this), "edHTML", {14, 80, 145, 21});
    SpeedButton2 = NewSpeedButton(this, "SpeedButton2", {158, 80, 23, 22});

    // The form's states as designed, shown until convert.ini is read. They are the design's, so
    // they stay here even where they agree with the engine's defaults (TConvertOptions).
    CheckBox1 = NewCheckBox(this, "CheckBox1", "Insert paragraph number", true, {14, 107, 139, 14});
    CheckBox2 = NewCheckBox(this, "CheckBox2", "Use Farsi YEH", false, {14, 124, 131, 14});
    CheckBox2->setToolTip(QStringLiteral("Covert YEH to Unicode char 06CC"));
    CheckBox3 = NewCheckBox(this, "CheckBox3", "Ignore font size", true, {14, 140, 123, 17});

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(DesignFont(12));
    SetTextColor(Label3, Navy);
    Label3->move(15, 160);
    SetStatus(QStringLiteral("Press Go! to convert"));

    Panel1 = Place(new TLinkPanel(this), "Panel1", {17, 201, 164, 21});
    Panel1->setText(QUrl(QString::fromLatin1(SiteAddress)).host());
    Panel1->setFont(DesignFont(15));
    Panel1->setToolTip(QStringLiteral("Click to visit Kestrand's site"));
    SetTextColor(Panel1, Qt::blue);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, panelPalette.color(QPalette::Midlight));
    Panel1->setPalette(panelPalette);

    GoButton = Place(new QPushButton(QStringLiteral("Go!"), this), "GoButton", {63, 230, 75, 26});
    GoButton->setToolTip(QStringLiteral("Press to convert"));
    // Focused, it is pressed by Return and Enter too, as a push button is wherever it has focus.
    GoButton->setAutoDefault(true);

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
}

void TForm1::SetTabOrder() {
    setTabOrder(edTRD, edHTML);
    setTabOrder(edHTML, GoButton);
    setTabOrder(GoButton, CheckBox2);
    setTabOrder(CheckBox2, CheckBox3);
    setTabOrder(CheckBox3, CheckBox1);
}

void TForm1::ConnectHandlers() {
    connect(SpeedButton1, &QToolButton::clicked, this, Guarded(this, &TForm1::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this, Guarded(this, &TForm1::SpeedButton2Click));
    connect(GoButton, &QPushButton::clicked, this, Guarded(this, &TForm1::GoButtonClick));
    connect(Panel1, &TLinkPanel::clicked, this, Guarded(this, &TForm1::Panel1Click));
    edTRD->installEventFilter(this);
    edHTML->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == edTRD) {
        RunGuarded([this] { edTRDEnter(); });
    } else if (event->type() == QEvent::FocusIn && watched == edHTML) {
        RunGuarded([this] { edHTMLEnter(); });
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::SpeedButton1Click() {
    if (RunOpenDialog(DocDir, DocumentFilter)) {
        ChooseDocument(OpenDialog1->FileName);
    }
}

void TForm1::SpeedButton2Click() {
    // Until a template has been chosen, the example template's folder: a page to start from.
    if (RunOpenDialog(TemplateDir.empty() ? ExampleDir : TemplateDir, TemplateFilter)) {
        ChooseTemplate(OpenDialog1->FileName);
    }
}

void TForm1::GoButtonClick() {
    const std::string docPath = TypedPath(DocDir, edTRD);
    const std::string templatePath = TypedPath(TemplateDir, edHTML);
    const bool docExists = IsExistingFile(docPath);
    const bool templateExists = IsExistingFile(templatePath);
    SetEditColor(edTRD, docExists ? Qt::white : Qt::red);
    SetEditColor(edHTML, templateExists ? Qt::white : Qt::red);
    if (!docExists || !templateExists) {
        return;
    }
    // A full path typed into a box is taken apart as a confirmed dialog's is, so that the box
    // shows the name and the folder is the one the settings keep.
    if (IsFullPath(TrimmedBytes(edTRD->text()))) {
        TakeChosenFile(docPath, DocDir, edTRD);
    }
    if (IsFullPath(TrimmedBytes(edHTML->text()))) {
        TakeChosenFile(templatePath, TemplateDir, edHTML);
    }
    const std::string docName = TrimmedBytes(edTRD->text());

    DocConverter.SetFiles(docPath, templatePath);
    DocConverter.SetYeh(CheckBox2->isChecked());
    DocConverter.IgnoreFontSize = CheckBox3->isChecked();
    const parsetta::TOutcome outcome = DocConverter.ConvertFiles(CheckBox1->isChecked());

    SetStatus(JobStatusText(outcome, FromBytes(docName)));
    SaveSettings();
}

void TForm1::edHTMLEnter() {
    SetEditColor(edHTML, Qt::white);
}

void TForm1::edTRDEnter() {
    SetEditColor(edTRD, Qt::white);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (!DraggedFile(*event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    const std::string path = DraggedFile(*event->mimeData());
    if (path.empty()) {
        return;
    }
    event->acceptProposedAction();
    RunGuarded([this, &path] {
        if (IsTemplateName(path)) {
            ChooseTemplate(path);
        } else {
            ChooseDocument(path);
        }
    });
}

bool TForm1::RunOpenDialog(const std::string& initialDir, const char* filter) {
    OpenDialog1->InitialDir = initialDir;
    OpenDialog1->Filter = QString::fromLatin1(filter);
    return OpenDialog1->Execute();
}

void TForm1::ChooseDocument(const std::string& path) {
    TakeChosenFile(path, DocDir, edTRD);
    SetStatus(QStringLiteral("New job:\nConvert File ") + edTRD->text());
    SaveSettings();
}

void TForm1::ChooseTemplate(const std::string& path) {
    TakeChosenFile(path, TemplateDir, edHTML);
    SaveSettings();
}

std::string TForm1::TypedPath(const std::string& dir, const QLineEdit* edit) {
    std::string name = TrimmedBytes(edit->text());
    return IsFullPath(name) ? name : dir + name;
}

void TForm1::TakeChosenFile(const std::string& path, std::string& dir, QLineEdit* edit) {
    TPathParts parts = SplitPath(path);
    dir = std::move(parts.Dir);
    edit->setText(FromBytes(parts.Name));
    SetEditColor(edit, Qt::white);
}

void TForm1::SetStatus(const QString& text) {
    // The status line grows to the lines of its text.
    Label3->setText(text);
    Label3->adjustSize();
}

void TForm1::SetEditColor(QLineEdit* edit, const QColor& color) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, color);
    edit->setPalette(palette);
}
