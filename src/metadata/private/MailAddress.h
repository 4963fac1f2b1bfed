#pragma once

// Mailboxes of mail address headers (RFC 5322): display names quoted or bare, addresses in angle
// brackets or bare, comments, empty addresses and groups.

#include <QString>
#include <QStringView>

// The first mailbox of an address text.
struct TMailbox {
    // The display name without its quotes and escapes, its words joined by single blanks.
    QString DisplayName;
    // The first comment's text, which older mailers use as the name ("addr (Name)").
    QString Comment;
    // The address without blanks and comments; empty for "<>".
    QString Address;
    // Whether an address was found: an addr-spec with "@" or anything in angle brackets.
    bool HasAddress = false;
    // Whether the text holds nothing but a group without members ("Undisclosed recipients:;").
    bool EmptyGroup = false;
};

// The first mailbox of an address list; a group gives its first member. Display names standing in
// front of an address without quotes around their commas ("Müller, Hans <h@x.de>") are joined again.
TMailbox FirstMailbox(QStringView AText);

// A display name as a mailbox writes it: in double quotes, with its quotes and backslashes escaped,
// when it holds a blank or a character that has a meaning in an address; otherwise as it stands.
QString QuotedDisplayName(const QString &AName);
