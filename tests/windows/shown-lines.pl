#!/usr/bin/perl -p
# The lines a terminal shows of what Wine's console drew on it: Wine moves the cursor right over
# a run of spaces and hides and shows it around each character; text after a carriage return is
# drawn over the line (Wine erases the rest of it); blanks at a line's end are not seen.
s/\e\[(\d*)C/" " x ($1 || 1)/ge;
s/\e\[[0-9;?]*[A-Za-z]//g;
s/\r+\n/\n/;
s/.*\r//;
s/ +$//;
