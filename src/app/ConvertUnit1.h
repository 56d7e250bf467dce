// The Parsetta window: the user names a TRD document and an HTML template, sets three options
// and presses "Go!" to convert.
//
// The unit is split by job, all files sharing this header:
//   ConvertUnit1.cpp          the window, its controls and its commands
//   ConvertUnit1Settings.cpp  reading and writing convert.ini (its text: SettingsText.h)
//   ConvertUnit1Link.cpp      the web-site link
//
// Paths are byte strings (std::string), converted to and from the controls' texts with the
// file-name encoding of the system, so that any file name the system accepts survives.
#pragma once

#include <QWidget>
#include <string>
#include <string_view>

#include <parsetta/Converter.h>

class QCheckBox;
class QColor;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TLinkPanel;
class TOpenDialog;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // The author's web site, opened by `Panel1Click`; the panel shows its host name.
    static constexpr std::string_view SiteAddress = "http://www.kestrand.com/";

    // Builds the window with its design values and loads convert.ini, which may show a
    // "File Error" box before the window is shown.
    explicit TForm1(QWidget* parent = nullptr);

    // Controls; each one's objectName is its member name.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edTRD = nullptr;
    QLineEdit* edHTML = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    QPushButton* GoButton = nullptr;
    TLinkPanel* Panel1 = nullptr;
    // "Use Farsi YEH": the Farsi form of YEH instead of the Arabic forms.
    QCheckBox* CheckBox2 = nullptr;
    // "Ignore font size": the documents' font sizes are left out.
    QCheckBox* CheckBox3 = nullptr;
    // "Insert paragraph number": a number before each paragraph instead of "<p>".
    QCheckBox* CheckBox1 = nullptr;
    QLabel* Label3 = nullptr;

    // Commands.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void GoButtonClick();
    void edHTMLEnter();
    void edTRDEnter();
    void Panel1Click();

    // What a confirmed choice of the document `path` does, from the dialog, a drop or the
    // command line (`parsetta FILE`): its folder and name fill `DocDir` and `edTRD`, the status
    // line announces the new job, and the settings are saved.
    void ChooseDocument(const std::string& path);

    // convert.ini. `ReadTag` gives the trimmed value between "<tag>" and "</tag>" in `text`
    // (`ReadSettingsTag`).
    static std::string ReadTag(const std::string& text, const std::string& tag);
    void LoadSettings();
    void SaveSettings();

    // The working directory at start-up with a trailing separator: where convert.ini is saved.
    std::string AppDir;
    // The directories of the document and the template, each with its trailing separator, or
    // empty; the file names are the texts of `edTRD` and `edHTML`.
    std::string DocDir;
    std::string TemplateDir;
    // The installed example template's folder, where the template dialog starts while
    // `TemplateDir` is empty; empty when the program has none beside it.
    std::string ExampleDir;
    TConverter DocConverter;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildWindow();
    void BuildControls();
    void SetTabOrder();
    void ConnectHandlers();

    // Runs `OpenDialog1` in `initialDir` with `filter`; true when the user confirmed a file.
    bool RunOpenDialog(const std::string& initialDir, const char* filter);
    // What a confirmed template choice does, from the dialog or a drop.
    void ChooseTemplate(const std::string& path);
    void TakeChosenFile(const std::string& path, std::string& dir, QLineEdit* edit);
    // The file a box names: its trimmed text after `dir`, or that text alone when it is a full
    // path.
    static std::string TypedPath(const std::string& dir, const QLineEdit* edit);

    void SetStatus(const QString& text);
    static void SetEditColor(QLineEdit* edit, const QColor& color);
};
