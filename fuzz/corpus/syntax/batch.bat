REM note
   @Rem indented note
remark is no comment
@rem
rem	tab is no comment
::
:: two colons
:loop
:
@echo off
ECHO %~dp0 and %~$PATH:1
for %%a in (*.txt) do echo %%a
set X=%PATH%;100%
echo % alone
if !var! == !a b! goto end
copy "unclosed string
0x1F 1e5 abc123 my-word _x
dir > nul 2>&1 | find "x"
echo %1 %* %
last line without a line feed %X%