/*
 * Keeps each of the two files to convert as a folder string (`DocDir`, `TemplateDir`) and a name
 * in an edit box. A file picked in the dialog or dropped on the window goes through
 * `TakeChosenFile`, which splits its path into that pair. "Go!" joins each pair again with
 * `TypedPath`, checks that both files exist, and hands them to the converter with the check boxes'
 * states. A choice and a completed "Go!" both end in `SaveSettings`, which reads the same folders
 * and boxes, so these must be up to date before it is called.
 */
#include "ConvertUnit1.h"

#include "CommandGuard.h"
#include "ExampleTemplate.h"
#include "JobStatus.h"
#include "PathBytes.h"
#include "Platform.h"
#include "WindowTitle.h"
#include <parsetta/Text.h>

namespace {
constexpr char DocumentFilter[] = "TRD files (*.trd)|*.TRD";
constexpr char TemplateFilter[] = "HTM files (*.htm)|*.HTM|HTML files (*.html)|*.HTML";

// The host name in a web address: what follows "scheme://" up to the next "/".
std::string HostOf(std::string_view address) {
    address.remove_prefix(address.find("://") + 3);
    // Without a further "/" the find gives npos, and `substr` then takes all that is left.
    return std::string(address.substr(0, address.find('/')));
}

// The design. The window's inner size is its outer 208 × 300 less a tool window's frame and
// caption bar. Labels size themselves to their texts; the panel takes no part in keyboard
// navigation.
TFormDesign Form1Design() {
    return {.Name = "Form1",
            .Caption = WindowTitle(PARSETTA_VERSION),
            .Left = 249,
            .Top = 214,
            .ClientWidth = 200,
            .ClientHeight = 274};
}
const TControlDesign Label1Design{
    .Name = "Label1", .Bounds = {16, 16, 0, 0}, .Text = "TRD-file to convert "};
const TControlDesign Label2Design{
    .Name = "Label2", .Bounds = {16, 64, 0, 0}, .Text = "HTML template"};
const TControlDesign edTRDDesign{
    .Name = "edTRD", .Bounds = {14, 32, 145, 21}, .Text = "TRD-path", .TabOrder = 0};
const TControlDesign edHTMLDesign{
    .Name = "edHTML", .Bounds = {14, 80, 145, 21}, .Text = "HTML-path", .TabOrder = 1};
const TControlDesign SpeedButton1Design{.Name = "SpeedButton1", .Bounds = {158, 32, 23, 22}};
const TControlDesign SpeedButton2Design{.Name = "SpeedButton2", .Bounds = {158, 80, 23, 22}};
const TControlDesign GoButtonDesign{.Name = "GoButton",
                                    .Bounds = {63, 230, 75, 26},
                                    .Text = "Go!",
                                    .Hint = "Press to convert",
                                    .TabOrder = 2};
TControlDesign Panel1Design() {
    return {.Name = "Panel1",
            .Bounds = {17, 201, 164, 21},
            .Text = HostOf(TForm1::SiteAddress),
            .Hint = "Click to visit Kestrand's site",
            .FontHeight = 15,
            .TextColor = TColor::Blue};
}
// The tab order goes from 2 to 4 here; `ApplyTabOrder` only sorts these numbers, so a gap does no
// harm.
const TControlDesign CheckBox2Design{.Name = "CheckBox2",
                                     .Bounds = {14, 124, 131, 14},
                                     .Text = "Use Farsi YEH",
                                     .Hint = "Covert YEH to Unicode char 06CC",
                                     .TabOrder = 4};
const TControlDesign CheckBox3Design{
    .Name = "CheckBox3", .Bounds = {14, 140, 123, 17}, .Text = "Ignore font size", .TabOrder = 5};
// Stands above the other two boxes (top 107 against 124 and 140), yet the Tab key reaches it last.
const TControlDesign CheckBox1Design{.Name = "CheckBox1",
                                     .Bounds = {14, 107, 139, 14},
                                     .Text = "Insert paragraph number",
                                     .TabOrder = 6};
const TControlDesign Label3Design{.Name = "Label3",
                                  .Bounds = {15, 160, 0, 0},
                                  .Text = "Press Go! to convert",
                                  .FontHeight = 12,
                                  .TextColor = TColor::Navy};

// Both endings are needed: "page.html" does not end with ".htm".
bool IsTemplateName(const std::string& path) {
    return parsetta::EndsWithIgnoringCase(path, ".htm") ||
           parsetta::EndsWithIgnoringCase(path, ".html");
}

} // namespace

TForm1::TForm1()
    : Form(Form1Design()), Label1(Form, Label1Design), Label2(Form, Label2Design),
      edTRD(Form, edTRDDesign), edHTML(Form, edHTMLDesign), SpeedButton1(Form, SpeedButton1Design),
      SpeedButton2(Form, SpeedButton2Design), OpenDialog1(Form), GoButton(Form, GoButtonDesign),
      // The check boxes' states as designed, shown until convert.ini is read. They are the
      // design's, so they stay here even where they agree with the engine's defaults
      // (TConvertOptions).
      Panel1(Form, Panel1Design()), CheckBox2(Form, CheckBox2Design, false),
      CheckBox3(Form, CheckBox3Design, true), CheckBox1(Form, CheckBox1Design, true),
      Label3(Form, Label3Design), ExampleDir(ExampleTemplateDir(ProgramDir())) {
    // Each control registers its tab stop while it is constructed, so this has to wait until all
    // of them exist.
    Form.ApplyTabOrder();
    ConnectHandlers();
    // Replaces the design's texts and check marks with the saved ones; when convert.ini cannot be
    // read, the design values stay.
    LoadSettings();
}

// The handlers keep this window's address, so the object must stay where it was built.
void TForm1::ConnectHandlers() {
    SpeedButton1.OnClick = Guarded(this, &TForm1::SpeedButton1Click);
    SpeedButton2.OnClick = Guarded(this, &TForm1::SpeedButton2Click);
    GoButton.OnClick = Guarded(this, &TForm1::GoButtonClick);
    Panel1.OnClick = Guarded(this, &TForm1::Panel1Click);
    edTRD.OnEnter = Guarded(this, &TForm1::edTRDEnter);
    edHTML.OnEnter = Guarded(this, &TForm1::edHTMLEnter);
    Form.OnFileDrop = [this](const std::string& path) {
        // `path` is captured by reference, so the inner lambda is valid only during the drop call.
        RunGuarded([this, &path] { ChooseDropped(path); });
    };
}

void TForm1::SpeedButton1Click() {
    // A cancelled dialog changes neither the folder, the box nor the settings.
    if (RunOpenDialog(DocDir, DocumentFilter)) {
        ChooseDocument(OpenDialog1.FileName);
    }
}

void TForm1::SpeedButton2Click() {
    // Until a template has been chosen, the example template's folder: a page to start from.
    if (RunOpenDialog(TemplateDir.empty() ? ExampleDir : TemplateDir, TemplateFilter)) {
        ChooseTemplate(OpenDialog1.FileName);
    }
}

void TForm1::GoButtonClick() {
    // Both paths are worked out before the boxes are rewritten below, and stay valid for the
    // converter afterwards.
    const std::string docPath = TypedPath(DocDir, edTRD);
    const std::string templatePath = TypedPath(TemplateDir, edHTML);
    // Both files are tested before either result is acted on, so two wrong paths turn red in the
    // same press.
    const bool docExists = IsExistingFile(docPath);
    const bool templateExists = IsExistingFile(templatePath);
    edTRD.SetColor(docExists ? TColor::White : TColor::Red);
    edHTML.SetColor(templateExists ? TColor::White : TColor::Red);
    // Leaves the status line and the saved settings as they were.
    if (!docExists || !templateExists) {
        return;
    }
    // A full path typed into a box is taken apart as a confirmed dialog's is, so that the box
    // shows the name and the folder is the one the settings keep.
    if (IsFullPath(TrimmedBytes(edTRD.Text()))) {
        // With "/work/a.trd" typed, `DocDir` becomes "/work/" and the box shows "a.trd".
        TakeChosenFile(docPath, DocDir, edTRD);
    }
    if (IsFullPath(TrimmedBytes(edHTML.Text()))) {
        TakeChosenFile(templatePath, TemplateDir, edHTML);
    }
    // Read after the split above, so that a full path typed into the box is reported by its file
    // name alone.
    const std::string docName = TrimmedBytes(edTRD.Text());

    DocConverter.SetFiles(docPath, templatePath);
    DocConverter.SetYeh(CheckBox2.Checked());
    DocConverter.IgnoreFontSize = CheckBox3.Checked();
    const parsetta::TOutcome outcome = DocConverter.ConvertFiles(CheckBox1.Checked());

    // The status is shown and the settings are saved whatever the outcome of the conversion.
    Label3.SetCaption(JobStatusText(outcome, docName));
    SaveSettings();
}

// Clears the red of a failed "Go!" as soon as the user returns to the box; the path is not tested
// again until the next press.
void TForm1::edHTMLEnter() {
    edHTML.SetColor(TColor::White);
}

void TForm1::edTRDEnter() {
    edTRD.SetColor(TColor::White);
}

// One dialog object serves both browse buttons, so the folder and filter are set anew before each
// run.
bool TForm1::RunOpenDialog(const std::string& initialDir, const char* filter) {
    OpenDialog1.InitialDir = initialDir;
    OpenDialog1.Filter = filter;
    return OpenDialog1.Execute();
}

void TForm1::ChooseDocument(const std::string& path) {
    // Comes first because the caption and `SaveSettings` both read what it stores.
    TakeChosenFile(path, DocDir, edTRD);
    Label3.SetCaption("New job:\nConvert File " + edTRD.Text());
    SaveSettings();
}

void TForm1::ChooseTemplate(const std::string& path) {
    TakeChosenFile(path, TemplateDir, edHTML);
    SaveSettings();
}

// The name's ending alone decides; a file with any other ending, or none, is taken as a document.
void TForm1::ChooseDropped(const std::string& path) {
    if (IsTemplateName(path)) {
        ChooseTemplate(path);
    } else {
        ChooseDocument(path);
    }
}

// `dir` and `edit` must belong to the same file, `DocDir` with `edTRD` or `TemplateDir` with
// `edHTML`. A path without a separator empties `dir`.
void TForm1::TakeChosenFile(const std::string& path, std::string& dir, TEdit& edit) {
    TPathParts parts = SplitPath(path);
    dir = std::move(parts.Dir);
    edit.SetText(parts.Name);
    edit.SetColor(TColor::White);
}

std::string TForm1::TypedPath(const std::string& dir, const TEdit& edit) {
    std::string name = TrimmedBytes(edit.Text());
    // `dir` is empty or ends with a separator, so plain joining works: "/work/" and "a.trd" give
    // "/work/a.trd". An empty box gives the folder itself, which `IsExistingFile` refuses.
    return IsFullPath(name) ? name : dir + name;
}
