// The Parsetta window: the user names a TRD document and an HTML template, sets three options
// and presses "Go!" to convert.
//
// The window's rules are written once, over the controls of Controls.h, and know no toolkit; a
// binding (Qt on Linux) makes the controls real. The unit is split by job, all files sharing
// this header:
//   ConvertUnit1.cpp          the window's design, its commands and the choice of a file
//   ConvertUnit1Settings.cpp  reading and writing convert.ini (its text: SettingsText.h)
//   ConvertUnit1Link.cpp      the web-site link
//
// Paths are byte strings (std::string), as the system stores them and the controls hold them.
#pragma once

#include <string>
#include <string_view>

#include "Controls.h"
#include "OpenDialog.h"
#include <parsetta/Converter.h>

class TForm1 {
public:
    // The author's web site, opened by `Panel1Click`; the panel shows its host name.
    static constexpr std::string_view SiteAddress = "http://www.kestrand.com/";

    // Builds the window with its design values and loads convert.ini, which may show a
    // "File Error" box before the window is shown.
    TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The window itself; made first, so that it outlives its controls.
    TForm Form;

    // Controls, in the order of the design.
    TLabel Label1;
    TLabel Label2;
    TEdit edTRD;
    TEdit edHTML;
    TSpeedButton SpeedButton1;
    TSpeedButton SpeedButton2;
    TOpenDialog OpenDialog1;
    TButton GoButton;
    TPanel Panel1;
    // "Use Farsi YEH": the Farsi form of YEH instead of the Arabic forms.
    TCheckBox CheckBox2;
    // "Ignore font size": the documents' font sizes are left out.
    TCheckBox CheckBox3;
    // "Insert paragraph number": a number before each paragraph instead of "<p>".
    TCheckBox CheckBox1;
    TLabel Label3;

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

private:
    void ConnectHandlers();

    // Runs `OpenDialog1` in `initialDir` with `filter`; true when the user confirmed a file.
    bool RunOpenDialog(const std::string& initialDir, const char* filter);
    // What a confirmed template choice does, from the dialog or a drop.
    void ChooseTemplate(const std::string& path);
    // A dropped file goes to the box of its kind.
    void ChooseDropped(const std::string& path);
    static void TakeChosenFile(const std::string& path, std::string& dir, TEdit& edit);
    // The file a box names: its trimmed text after `dir`, or that text alone when it is a full
    // path.
    static std::string TypedPath(const std::string& dir, const TEdit& edit);
};
