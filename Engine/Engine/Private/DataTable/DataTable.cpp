/*
 * Loads rows of one struct type from JSON into a single raw memory block and hands out pointers to
 * them by name. SetRowStruct must come first, since it fixes the stride and alignment that loading
 * uses. A load builds its rows in a separate block and swaps it in only when no problem was found,
 * so a failed load leaves the old rows in place. A row's index in RowNames is also its slot in the
 * block, and RowIndex maps the name back to that slot.
 */
#include "Engine/DataTable.h"

#include "EnginePackage.h"
#include "JsonObjectConverter.h"
#include "Misc/FileHelper.h"
#include "UObject/GCObject.h"

#include <new>

DEFINE_LOG_CATEGORY(LogDataTable)

IMPLEMENT_QLX_CLASS(UDataTable, ENGINE_PACKAGE, CLASS_None, nullptr)
{
	Builder.Property(QLX_MEMBER(RowStruct), CPF_Transient);
}

namespace
{
	// Has no destructor, so whoever allocates a block must either hand Data on or call Free with
	// the same alignment.
	struct FRowBlock
	{
		uint8* Data = nullptr;
		int32 Alignment = 1;

		static FRowBlock Allocate(size_t Bytes, int32 Alignment)
		{
			FRowBlock Block;
			Block.Alignment = Alignment;
			// Zero bytes leave Data null, which is how a table loaded from an empty array ends up.
			if (Bytes > 0) Block.Data = static_cast<uint8*>(::operator new(Bytes, std::align_val_t(static_cast<size_t>(Alignment))));
			return Block;
		}
		static void Free(uint8* Data, int32 Alignment)
		{
			if (Data) ::operator delete(Data, std::align_val_t(static_cast<size_t>(Alignment)));
		}
	};
}

UDataTable::~UDataTable() { FreeRows(); }

// Destroys the structs before releasing their memory. RowStruct and the stride stay, so the table
// can be loaded again at once.
void UDataTable::FreeRows()
{
	if (RowStruct)
		for (int32 Index = 0; Index < RowNames.Num(); ++Index) RowStruct->DestroyStruct(RowAt(Index));
	FRowBlock::Free(RowBlock, RowAlignment);
	RowBlock = nullptr;
	RowNames.Reset();
	RowIndex.Empty();
}

void UDataTable::EmptyTable() { FreeRows(); }

void UDataTable::SetRowStruct(UScriptStruct* InRowStruct)
{
	if (InRowStruct == RowStruct) return;
	// The old rows must be destroyed by the old struct, so this comes before RowStruct changes.
	FreeRows();
	RowStruct = InRowStruct;
	RowStride = 0;
	RowAlignment = 1;
	if (RowStruct)
	{
		RowAlignment = RowStruct->GetCppStructOps() ? RowStruct->GetCppStructOps()->Alignment : RowStruct->GetMinAlignment();
		if (RowAlignment < 1) RowAlignment = 1;
		const int32 Size = RowStruct->GetStructureSize();
		// Rounds the size up so that every row starts aligned: size 20 with alignment 8 gives 27 /
		// 8 * 8 = 24.
		RowStride = (Size + RowAlignment - 1) / RowAlignment * RowAlignment;
		if (RowStride == 0) RowStride = RowAlignment;
	}
}

// An empty result means success; otherwise it lists each problem, and the table is unchanged.
TArray<FString> UDataTable::CreateTableFromJSONString(const FString& InString)
{
	TArray<FString> Problems;
	auto Fail = [this, &Problems](FString Problem) {
		UE_LOG(LogDataTable, Warning, TEXT("%s: %s"), *GetName(), *Problem);
		Problems.Add(MoveTemp(Problem));
	};
	if (!RowStruct)
	{
		Fail(TEXT("the table has no row struct"));
		return Problems;
	}
	TArray<TSharedPtr<FJsonValue>> Rows;
	TSharedPtr<FJsonValue> Root;
	const TSharedRef<TJsonReader<TCHAR>> Reader = TJsonReaderFactory<TCHAR>::Create(InString);
	if (!FJsonSerializer::Deserialize(Reader, Root) || !Root.IsValid())
	{
		Fail(FString::Printf(TEXT("the text is no JSON (%s)"), *Reader->GetErrorMessage()));
		return Problems;
	}
	const TArray<TSharedPtr<FJsonValue>>* RootArray = nullptr;
	if (Root->Type != EJson::Array || !Root->TryGetArray(RootArray))
	{
		Fail(TEXT("the JSON is no array of rows"));
		return Problems;
	}

	// Read into a new block; the table changes only when every row is good.
	const int32 Count = RootArray->Num();
	FRowBlock Block = FRowBlock::Allocate(static_cast<size_t>(Count) * static_cast<size_t>(RowStride), RowAlignment);
	TArray<FName> Names;
	TMap<FName, int32> Index;
	int32 Constructed = 0;
	// A bad row does not end the loop, so one call reports the problems of all rows.
	for (int32 RowNumber = 0; RowNumber < Count; ++RowNumber)
	{
		const TSharedPtr<FJsonValue>& Value = (*RootArray)[RowNumber];
		const TSharedPtr<FJsonObject>* Object = nullptr;
		if (!Value.IsValid() || Value->Type != EJson::Object || !Value->TryGetObject(Object) || !Object->IsValid())
		{
			Fail(FString::Printf(TEXT("row %d is no object"), RowNumber));
			continue;
		}
		FString NameText;
		// The second test demands a real JSON string, so a number such as 12 is refused as a name.
		if (!(*Object)->TryGetStringField(TEXT("Name"), NameText) || !(*Object)->HasTypedField<EJson::String>(TEXT("Name")))
		{
			Fail(FString::Printf(TEXT("row %d has no \"Name\" string"), RowNumber));
			continue;
		}
		// Trimming comes before the duplicate test, so " A" and "A" count as the same name.
		NameText.TrimStartAndEndInline();
		const FName RowName(*NameText);
		if (RowName.IsNone())
		{
			Fail(FString::Printf(TEXT("row %d has an empty name"), RowNumber));
			continue;
		}
		if (Index.Contains(RowName))
		{
			Fail(FString::Printf(TEXT("row %d: the name '%s' is used twice"), RowNumber, *NameText));
			continue;
		}
		for (const auto& Member : (*Object)->Values)
		{
			if (Member.Key == TEXT("Name")) continue;
			// FNAME_Find looks the key up without adding unknown text to the name table.
			if (!RowStruct->FindPropertyByName(FName(*Member.Key, FNAME_Find)))
				Fail(FString::Printf(TEXT("row '%s': %s has no member '%s'"), *NameText, *RowStruct->GetName(), *Member.Key));
		}
		// Slots follow the accepted rows, not RowNumber, so skipped rows leave no gaps.
		uint8* Row = Block.Data + static_cast<size_t>(Names.Num()) * static_cast<size_t>(RowStride);
		RowStruct->InitializeStruct(Row);
		// Counted before the conversion, so a row whose fields do not fit is still destroyed
		// below.
		++Constructed;
		if (!FJsonObjectConverter::JsonObjectToUStruct(Object->ToSharedRef(), RowStruct, Row))
			Fail(FString::Printf(TEXT("row '%s': a field does not fit %s"), *NameText, *RowStruct->GetName()));
		Index.Add(RowName, Names.Num());
		Names.Add(RowName);
	}

	if (Problems.Num() > 0)
	{
		for (int32 Row = 0; Row < Constructed; ++Row) RowStruct->DestroyStruct(Block.Data + static_cast<size_t>(Row) * static_cast<size_t>(RowStride));
		FRowBlock::Free(Block.Data, Block.Alignment);
		return Problems;
	}
	// The old rows go only now, and the table takes over the new block.
	FreeRows();
	RowBlock = Block.Data;
	RowNames = MoveTemp(Names);
	RowIndex = MoveTemp(Index);
	return Problems;
}

TArray<FString> UDataTable::CreateTableFromJSONFile(const FString& FilePath)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *FilePath))
	{
		const FString Problem = FString::Printf(TEXT("cannot read %s"), *FilePath);
		UE_LOG(LogDataTable, Warning, TEXT("%s: %s"), *GetName(), *Problem);
		return TArray<FString>{Problem};
	}
	return CreateTableFromJSONString(Text);
}

uint8* UDataTable::FindRowUnchecked(FName RowName) const
{
	// The returned pointer lasts until the rows are freed, which the next successful load also
	// does.
	const int32* Found = RowIndex.Find(RowName);
	return Found ? RowAt(*Found) : nullptr;
}

uint8* UDataTable::FindRowChecked(FName RowName, const TCHAR* ContextString, bool bWarnIfRowMissing) const
{
	uint8* Row = FindRowUnchecked(RowName);
	if (!Row && bWarnIfRowMissing)
		UE_LOG(LogDataTable, Warning, TEXT("%s: %s has no row '%s'"), ContextString ? ContextString : TEXT(""), *GetName(), *RowName.ToString());
	return Row;
}

bool UDataTable::CheckRowType(const UScriptStruct* Requested, const TCHAR* ContextString) const
{
	if (!RowStruct)
	{
		UE_LOG(LogDataTable, Error, TEXT("%s: %s has no row struct"), ContextString ? ContextString : TEXT(""), *GetName());
		return false;
	}
	// Rows of a derived struct also pass when the caller asks for its parent.
	if (!RowStruct->IsChildOf(Requested))
	{
		UE_LOG(LogDataTable, Error, TEXT("%s: rows of %s are %s, not %s"), ContextString ? ContextString : TEXT(""), *GetName(), *RowStruct->GetName(),
			   *Requested->GetName());
		return false;
	}
	return true;
}

void UDataTable::AddReferencedObjects(FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(Collector);
	// The collector cannot see into the raw block, so references held in rows are reported here;
	// structs without any skip the walk.
	if (!RowStruct || !RowStruct->ContainsObjectReference()) return;
	for (int32 Index = 0; Index < RowNames.Num(); ++Index) RowStruct->CollectReferences(RowAt(Index), Collector);
}
