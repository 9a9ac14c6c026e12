#!/usr/bin/perl
# Writes exiftool_forbidden_tags.h: the bare names of every tag that
# the installed ExifTool can read but writes in none of its tables (file
# information, composite values, maker-note internals, "Warning", "Error",
# ...), sorted by byte value. Some read-only values share their bare name with
# a tag that some other table writes ("ImageSize" is a composite value, and
# also writable in a maker-note table); the names in @never_written stand for
# such values wherever they come from and are always in the list.
#
# The build runs it with the installed ExifTool, so the list always matches the
# ExifTool that Datewell runs:
#
#   perl exiftool/tools/generate_forbidden_tags.pl <output header>
use strict;
use warnings;
use Image::ExifTool qw(:Public);

# File information, composite values and ExifTool's own messages.
my @never_written = qw(
    FileSize FileType MIMEType ExifToolVersion FileAccessDate FileInodeChangeDate
    Aperture ImageSize Megapixels LightValue FocalLength35efl HyperfocalDistance
    Warning Error
);

my %writable = map { $_ => 1 } GetWritableTags();
my %seen;
my @names = grep { !$writable{$_} && !$seen{$_}++ } GetAllTags();
push @names, grep { !$seen{$_}++ } @never_written;
{
    use bytes;
    @names = sort @names;
}

for my $name (@names) {
    die "unexpected tag name '$name'\n" unless $name =~ /^[A-Za-z0-9_-]{2,43}$/;
}
for my $kept (qw(DateTimeOriginal CreateDate ModifyDate DateCreated TimeCreated FileModifyDate FileCreateDate)) {
    die "date tag '$kept' would be forbidden\n" if $seen{$kept} && !$writable{$kept};
}
for my $needed (@never_written) {
    die "'$needed' is missing\n" unless grep { $_ eq $needed } @names;
}

my $output = shift @ARGV;
die "usage: $0 <output header>\n" unless defined $output;
open(my $out, '>', $output) or die "cannot write '$output': $!\n";
select $out;

my $version = $Image::ExifTool::VERSION;
my $count = @names;
print <<"HEADER";
#pragma once
// Generated at build time by exiftool/tools/generate_forbidden_tags.pl from
// ExifTool $version ($count names).

#include <string_view>

namespace orv::exiftool_data::generated {

inline constexpr std::string_view forbidden_tag_names[] = {
HEADER
print "    \"$_\",\n" for @names;
print <<'FOOTER';
};

} // namespace orv::exiftool_data::generated
FOOTER
close($out) or die "cannot write '$output': $!\n";
