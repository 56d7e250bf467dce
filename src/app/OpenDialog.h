// The open-file dialog of the two browse buttons. It remembers the last chosen file and filter,
// so the next use starts from them. By default the user chooses in the binding's file dialog; a
// test sets a chooser that reads the request and answers it instead.
#pragma once

#include <functional>
#include <string>

class TForm;

class TOpenDialog {
public:
    // Returns true when a file was chosen, after setting `FileName` (and `FilterIndex`).
    using TChooser = std::function<bool(TOpenDialog& dialog)>;

    explicit TOpenDialog(TForm& owner) : Owner(owner) {}

    // The directory shown first (bytes); empty for the dialog's own choice.
    std::string InitialDir;
    // Pairs of a description and a file-name pattern, every item separated by "|":
    // "TRD files (*.trd)|*.TRD". Patterns match file names in any letter case.
    std::string Filter;
    // The pair shown first, counted from 1; after a choice, the pair the user had selected.
    int FilterIndex = 1;
    // The chosen file's full path (bytes).
    std::string FileName;

    // Runs the dialog modally over its owner; true when the user confirmed a file.
    bool Execute();

    // Answers every following `Execute` with `chooser`; an empty one gives them back to the user.
    static void SetChooser(TChooser chooser);

private:
    // The binding's dialog.
    bool RunNative();

    TForm& Owner;
};
