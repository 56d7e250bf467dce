// The web-site link: the panel at the bottom opens the author's site in the web browser.
#include "ConvertUnit1.h"
#include "Platform.h"

void TForm1::Panel1Click() {
    const std::string browser = FindWebBrowser();
    if (browser.empty()) {
        Label3.SetCaption("Could not find Internet Explorer!");
        return;
    }
    // The browser runs on its own; one that fails to start is not reported.
    StartProgram(browser, {"-nohome", std::string(SiteAddress)});
}
