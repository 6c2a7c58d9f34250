// The main window's Import and Export commands.
#include "mainwindow/PhoneBookDlg.h"

void CPhoneBookDlg::Import() {
    // built with the import and export dialog
}

void CPhoneBookDlg::Export() {
    // built with the import and export dialog
}
