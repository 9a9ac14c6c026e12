#!/usr/bin/perl
# A scripted stand-in for ExifTool in stay-open mode, for the faults the real
# one cannot show on demand. Reads argument lines from standard input; on
# "-executeN" it answers "{readyN}" after doing what the command's arguments
# ask; like ExifTool, "-echo4 TEXT" prints TEXT on standard error once the
# command is done, before that marker. Arguments:
#   say=TEXT        print TEXT and a line feed before the marker
#   warn=TEXT       print TEXT and a line feed on standard error
#   split           print the marker in two pieces with a pause between them
#   extra=TEXT      print TEXT right after the marker (no line feed)
#   die             end at once without an answer
#   die-once=PATH   end at once without an answer unless PATH exists (then create it)
#   wait-for=PATH   wait until PATH exists before answering
#   hang            never answer
#   seen=PATH       the mark of the next tmp-hang (instead of its PATH.seen)
#   tmp-hang=PATH   unless PATH.seen exists: create it and PATH and never
#                   answer; like ExifTool with its temporary file, remove
#                   PATH and end on SIGINT. PATH "-o": the file the command's
#                   "-o" option names
#   -o PATH         where a write's new version goes (only tmp-hang uses it)
# Options: --log=PATH appends every line read to PATH; --greet prints "hello"
# at start; --stubborn ignores the stop command, SIGTERM and SIGINT.
use strict;
use warnings;
use Time::HiRes qw(sleep);

$| = 1;
my ($log, $stubborn);
for (@ARGV) {
    $log = $1 if /^--log=(.*)$/;
    $stubborn = 1 if $_ eq '--stubborn';
    print "hello\n" if $_ eq '--greet';
}
$SIG{TERM} = 'IGNORE' if $stubborn;
$SIG{INT} = 'IGNORE' if $stubborn;

my @args;
my $stop_next = 0;
while (defined(my $line = <STDIN>)) {
    if ($log) {
        open(my $fh, '>>', $log) or die "log: $!";
        binmode $fh;
        print $fh $line;
        close $fh;
    }
    chomp $line;
    if ($stop_next) {
        exit 0 if $line eq '0' && !$stubborn;
        $stop_next = 0;
        next;
    }
    if ($line eq '-stay_open') { $stop_next = 1; next; }
    if ($line =~ /^-execute(\d+)$/) {
        my $marker = "{ready$1}\n";
        my @command = @args;
        @args = ();
        my ($split, $extra, $seen, @echo4) = (0, '', undef);
        my ($output) = map { $command[$_ + 1] } grep { $command[$_] eq '-o' } 0 .. $#command;
        while (@command) {
            $_ = shift @command;
            if ($_ eq '-echo4') { push @echo4, shift @command; }
            elsif (/^say=(.*)$/) { print "$1\n"; }
            elsif (/^warn=(.*)$/) { print STDERR "$1\n"; }
            elsif ($_ eq 'split') { $split = 1; }
            elsif (/^extra=(.*)$/) { $extra = $1; }
            elsif ($_ eq 'die') { exit 3; }
            elsif (/^die-once=(.*)$/) {
                unless (-e $1) { open(my $fh, '>', $1) or die; close $fh; exit 3; }
            }
            elsif (/^wait-for=(.*)$/) { sleep 0.05 until -e $1; }
            elsif (/^seen=(.*)$/) { $seen = $1; }
            elsif ($_ eq '-o') { shift @command; }
            elsif (/^tmp-hang=(.*)$/) {
                my $tmp = $1 eq '-o' ? $output : $1;
                my $mark = $seen // "$tmp.seen";
                unless (-e $mark) {
                    for ($mark, $tmp) { open(my $fh, '>', $_) or die; close $fh; }
                    $SIG{INT} = sub { unlink $tmp; exit 1; };
                    sleep 1 while 1;
                }
            }
            elsif ($_ eq 'hang') { $SIG{TERM} = 'DEFAULT' unless $stubborn; sleep 1 while 1; }
        }
        print STDERR "$_\n" for @echo4;
        if ($split) {
            print substr($marker, 0, 4);
            sleep 0.3;
            print substr($marker, 4) . $extra;
        } else {
            print $marker . $extra;
        }
        next;
    }
    push @args, $line if length $line;
}
