<# block
   comment #>
function Get-Thing {
  param([string]$Name)
  if ($Name -eq $null -and $x -NotMatch "a") { return $True }
  $env:PATH = "$HOME;x"
  ${my var} = 1
  Write-Host 'single' # comment
  -webkit
  $NULL; $
}
